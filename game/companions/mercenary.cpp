/*
 * Carries out a recruitment for whichever window asked for it: the entry's price is checked
 * against the hero's inventory, the companion is spawned near the hero, and the roster component
 * takes it over. Every refusal returns before any cash is taken, so a caller can read the result
 * as all or nothing.
 */
#include "game/companions/mercenary.h"

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "game/companions/spawn_partner.h"
#include "game/items/inventory.h"

namespace game {

std::string MercenaryInfo::Caption() const {
    return className + " : LV " + std::to_string(level) + "\n Pay :" + std::to_string(price);
}

HireResult HireMercenary(eng::GameObject& hero, const MercenaryInfo& entry, bool setStatistics,
                         eng::GameObject** hired) {
    eng::World& world = hero.world();
    auto* inventory = hero.GetComponent<InventoryC>();
    // A hero without an inventory is refused like a poor one; cash equal to the price is enough.
    if (!inventory || inventory->cash < entry.price) return HireResult::NoCash;
    if (!entry.mercenaryPrefab) {
        world.log.Warning("Please Assign Mercenary Prefab");
        return HireResult::NoTemplate;
    }
    eng::Random& random = world.random;
    constexpr float kScatter = SpawnPartnerC::kScatter;
    const float rx = random.Range(-kScatter, kScatter);
    const float rz = random.Range(-kScatter, kScatter);
    eng::Transform& at = hero.transform();
    eng::GameObject* companion =
        world.Instantiate(entry.mercenaryPrefab, at.position() + eng::Vec3(rx, SpawnPartnerC::kLift, rz), at.rotation());
    if (!companion) return HireResult::NoTemplate;
    // Charged only once the companion exists, so a failed spawn costs nothing either.
    inventory->cash -= entry.price;
    auto* roster = hero.GetComponent<SpawnPartnerC>();
    if (!roster) roster = &hero.AddComponent<SpawnPartnerC>();
    if (auto* brain = companion->GetComponent<AIfriendC>()) brain->master = &hero;
    if (setStatistics) {
        if (auto* status = companion->GetComponent<StatusC>()) {
            status->level = entry.level;
            status->atk = entry.atk;
            status->def = entry.def;
            status->matk = entry.matk;
            status->mdef = entry.mdef;
            status->maxHealth = status->health = entry.hp;
        }
    }
    // On a full roster this destroys a member, so it comes after every check that can still
    // refuse.
    roster->Recruit(*companion);
    if (hired) *hired = companion;
    return HireResult::Hired;
}

}  // namespace game

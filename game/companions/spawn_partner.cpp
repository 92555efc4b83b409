/*
 * Keeps the hero's companions in a fixed set of slots. Start, Recruit and Adopt all fill them
 * through AddPartner, which also sets the member's master and its survival across scene loads.
 * Recruit makes room by removing a member, while Adopt gives up when there is none.
 */
#include "game/companions/spawn_partner.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"

namespace game {

namespace {
const eng::Vec3 kStartSpot{0, 0, -3};  // where the starting companion appears, from the hero
}  // namespace

void SpawnPartnerC::Reflect(eng::Reflector<SpawnPartnerC>& r) {
    ENG_FIELDS(r, mercenariesPrefab, spawnId, currentPartner);
    ENG_METHODS(r, Sort, MoveToMaster);
}

// The result reads backwards: true means the roster was full. An empty reference also returns
// false, with nothing placed, and a member already present is not noticed here.
bool SpawnPartnerC::AddPartner(eng::Ref<eng::GameObject> p) {
    eng::GameObject* member = p.get();
    if (!member) return false;
    auto slot = std::find_if(currentPartner.begin(), currentPartner.end(), [](const auto& ref) { return !ref; });
    if (slot == currentPartner.end()) {
        world().log.Info("Full");
        return true;
    }
    *slot = p;
    if (auto* brain = member->GetComponent<AIfriendC>()) brain->master = &gameObject();
    world().DontDestroyOnLoad(*member);
    return false;
}

void SpawnPartnerC::Sort() {
    size_t next = 0;
    for (size_t i = 0; i < kSlots; ++i) {
        if (!currentPartner[i]) continue;
        eng::Ref<eng::GameObject> member = currentPartner[i];
        // Cleared before the write below, because next may equal i and the member would then be
        // wiped. Slots (empty, B, C) become (B, C, empty).
        currentPartner[i] = {};
        currentPartner[next++] = member;
    }
}

void SpawnPartnerC::Recruit(eng::GameObject& p) {
    if (!AddPartner(&p)) return;
    if (eng::GameObject* oldest = currentPartner[0].get()) world().Destroy(*oldest);
    // Emptied by hand so that Sort sees the gap at once. A full roster A, B, C taking in D ends as
    // B, C, D.
    currentPartner[0] = {};
    Sort();
    AddPartner(&p);
}

bool SpawnPartnerC::Adopt(eng::GameObject& hero, eng::GameObject& member) {
    auto* roster = hero.GetComponent<SpawnPartnerC>();
    if (!roster) roster = &hero.AddComponent<SpawnPartnerC>();
    const eng::Ref<eng::GameObject> ref(&member);
    // A member already in the roster counts as taken in, so adopting it twice does not use a
    // second slot.
    if (std::find(roster->currentPartner.begin(), roster->currentPartner.end(), ref) != roster->currentPartner.end())
        return true;
    return !roster->AddPartner(ref);
}

void SpawnPartnerC::MoveToMaster() {
    eng::Random& random = world().random;
    auto& physics = world().Get<eng::PhysicsWorld>();
    auto* own = GetComponent<eng::CharacterController>();
    const eng::Vec3 at = transform().position() + eng::Vec3(0, kLift, 0);
    for (size_t i = 0; i < kSlots; ++i) {
        eng::GameObject* member = currentPartner[i].get();
        if (!member) continue;
        // Members are placed on or close to the hero, where colliding controllers would get in
        // each other's way.
        if (auto* theirs = member->GetComponent<eng::CharacterController>(); own && theirs)
            physics.IgnoreCollision(*own, *theirs);
        eng::Vec3 p = at;
        if (i > 0) {
            p.x += random.Range(-kScatter, kScatter);
            p.z += random.Range(-kScatter, kScatter);
        }
        member->transform().SetPosition(p);
    }
}

void SpawnPartnerC::Start() {
    // A spawnId out of range or an empty template simply means starting alone.
    if (spawnId < 0 || size_t(spawnId) >= mercenariesPrefab.size() || !mercenariesPrefab[size_t(spawnId)]) return;
    eng::Transform& hero = transform();
    // The offset is added in world axes, so the spot does not turn with the hero.
    eng::GameObject* first =
        world().Instantiate(mercenariesPrefab[size_t(spawnId)], hero.position() + kStartSpot, hero.rotation());
    if (first) AddPartner(first);
}

void SpawnPartnerC::OnDestroy() {
    // The hero's StatusC is already marked gone here, but still readable for this call.
    for (const auto& c : gameObject().components())
        if (const auto* status = dynamic_cast<const StatusC*>(c.get()); status && status->dead) return;
    // Members already being destroyed are skipped, so none is destroyed twice.
    for (const auto& ref : currentPartner)
        if (eng::GameObject* member = ref.get(); member && !member->destroying()) world().Destroy(*member);
}

}  // namespace game

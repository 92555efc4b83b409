/*
 * Carries out what follows a monster's defeat: experience, loot, a respawn and the removal of
 * leftover objects. Each component starts its work from its own Start and shares no state with the
 * others. The respawn is a routine because it has to wait before it spawns.
 */
#include "game/enemies/rewards.h"

#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/core/types.h"

namespace game {

void GainEXPC::Start() {
    // A lookup that finds nothing, or an object without StatusC, skips that receiver and leaves
    // the other's gain untouched.
    if (!player) player = world().FindWithTag(tags::kPlayer);
    if (eng::GameObject* hero = player.get())
        if (StatusC* s = hero->GetComponent<StatusC>()) s->gainEXP(expGain);
    if (!alliance) alliance = world().FindWithTag(tags::kAlly);
    if (eng::GameObject* ally = alliance.get())
        if (StatusC* s = ally->GetComponent<StatusC>()) s->gainEXP(expGain);
}

void GainEXPC::Reflect(eng::Reflector<GainEXPC>& r) {
    ENG_FIELDS(r, expGain, player, alliance);
}

void DropItemC::ItemDr::Reflect(eng::Reflector<ItemDr>& r) {
    ENG_FIELDS(r, itemPrefab, dropRateMin, dropRateMax);
}

void DropItemC::Start() {
    int roll = world().random.Range(0, dropPercentMax);
    for (const ItemDr& entry : itemDrop) {
        // With ranges 0 to 9 and 10 to 29, a roll of 10 fails the first entry and matches the
        // second. A matching entry with no prefab still ends the walk, so later entries get no
        // chance.
        if (roll < entry.dropRateMin || roll > entry.dropRateMax) continue;
        if (eng::GameObject* pickup = entry.itemPrefab.get())
            world().Instantiate(entry.itemPrefab, transform().position(), pickup->transform().localRotation());
        return;
    }
}

void DropItemC::Reflect(eng::Reflector<DropItemC>& r) {
    ENG_FIELDS(r, dropRate1, dropRate2, dropPercentMax, itemDrop);
}

void RespawnMonsterC::Start() { StartRoutine(Respawn()); }

eng::Routine RespawnMonsterC::Respawn() {
    std::vector<eng::GameObject*> points = world().FindGameObjectsWithTag(pointName);
    if (points.empty()) {
        world().Destroy(gameObject());
        co_return;
    }
    // Held as a Ref because the point may be destroyed during the wait; then nothing is spawned,
    // and this object is still removed.
    eng::Ref<eng::GameObject> point = points[size_t(world().random.Range(0, int(points.size())))];
    co_await eng::Wait(delay);
    if (eng::GameObject* at = point.get()) {
        eng::Vec3 offset{world().random.Range(0.0f, randomPoint), 0, world().random.Range(0.0f, randomPoint)};
        eng::Transform& t = at->transform();
        if (eng::GameObject* monster = world().Instantiate(enemy, t.position() + offset, t.rotation()))
            monster->name = enemy.get()->name;
    }
    world().Destroy(gameObject());
}

void RespawnMonsterC::Reflect(eng::Reflector<RespawnMonsterC>& r) {
    ENG_FIELDS(r, enemy, pointName, delay, randomPoint);
}

void DestroyObjectC::Start() { world().Destroy(gameObject(), duration); }

void DestroyObjectC::Reflect(eng::Reflector<DestroyObjectC>& r) { ENG_FIELDS(r, duration); }

}  // namespace game

/*
 * Waits, frame by frame, until a hero exists, then makes a single decision from the quest log
 * whether to create the prefab at this object's place.
 */
#include "game/quests/spawn_from_quest.h"

#include "engine/core/world.h"
#include "game/core/hero.h"
#include "game/quests/quest_stat.h"

namespace game {

void SpawnFromQuestC::Reflect(eng::Reflector<SpawnFromQuestC>& r) {
    ENG_FIELDS(r, questId, spawnPrefab, progressAbove, progressBelow, player);
    ENG_METHODS(r, Spawn);
}

void SpawnFromQuestC::Start() {
    StartRoutine(SpawnOnceHeroExists());
}

eng::Routine SpawnFromQuestC::SpawnOnceHeroExists() {
    while (!FindHero(world())) co_await eng::NextFrame();
    Spawn();
}

void SpawnFromQuestC::Spawn() {
    player = FindHero(world());
    const auto* log = player ? player->GetComponent<QuestStatC>() : nullptr;
    // Needed because CheckQuestProgress returns 0 for a quest not taken, which the default window
    // would accept.
    if (!log || !log->CheckQuestSlot(questId)) return;
    const int p = log->CheckQuestProgress(questId);
    // The upper bound is excluded: with 2 and 4, progress 2 and 3 spawn but 4 doesn't.
    if (p < progressAbove || p >= progressBelow || !spawnPrefab) return;
    if (eng::GameObject* made = world().Instantiate(spawnPrefab, transform().position(), transform().rotation()))
        made->name = spawnPrefab.get()->name;
}

}  // namespace game

/*
 * Adds one step of progress to a quest in the hero's log, either as the object starts or when the
 * hero touches it. The two entry points exclude each other through `type`, so one counter cannot
 * count both ways.
 */
#include "game/quests/quest_progressive.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/hero.h"
#include "game/core/types.h"
#include "game/quests/quest_stat.h"

namespace game {

void QuestProgressiveC::Reflect(eng::Reflector<QuestProgressiveC>& r) {
    ENG_FIELDS(r, questId, player, type);
}

void QuestProgressiveC::Start() {
    if (type != progressType::Auto) return;
    player = FindHero(world());
    if (auto* log = player ? player->GetComponent<QuestStatC>() : nullptr) log->Progress(questId);
}

// The flag is set only after the log is found to hold the quest, so a touch that came too early
// does not use up the counter.
void QuestProgressiveC::OnTriggerEnter(eng::Collider& other) {
    if (counted_ || type != progressType::Trigger || !other.gameObject().CompareTag(tags::kPlayer)) return;
    auto* log = other.gameObject().GetComponent<QuestStatC>();
    // One walked into before its quest was taken stays, so the quest can still be done.
    if (!log || !log->CheckQuestSlot(questId)) return;
    player = &other.gameObject();
    counted_ = true;
    log->Progress(questId);
    world().Destroy(gameObject());
}

}  // namespace game

/*
 * Polls the event globals and acts when a condition holds. Start and Update decide when to check,
 * the derived CheckCondition decides whether it passes, and ConditionPass carries out the result
 * through the shared watch action helper.
 */
#include "game/events/switches/condition_watchers.h"

#include "engine/core/world.h"
#include "game/core/global_condition.h"

namespace game {

namespace {
// Listed in EvAction's numeric order, so value 2 lines up with Disable; renumbering the enum means
// reordering this too.
constexpr std::array<WatchAction, 5> kOrder{WatchAction::Spawn, WatchAction::Enable, WatchAction::Disable,
                                            WatchAction::Delete, WatchAction::None};
}  // namespace

void ConditionWatcher::Start() {
    if (checkFromStart) CheckCondition();
}

void ConditionWatcher::Update() {
    // `stop` gates only this per-frame check; Start and direct calls to CheckCondition ignore it.
    if (keepUpdate && !stop) CheckCondition();
}

void ConditionWatcher::ConditionPass() {
    RunWatchAction(*this, ToWatchAction(eventAction, kOrder), targetObject.get(), targetTemplate, sendMsgPass);
    if (destroyWhenPass) world().Destroy(gameObject());
    if (stopCheckingWhenPass) stop = true;
}

bool ConditionWatcher::InTable(const char* table, int index, size_t size) {
    return WatchIndexInRange(*this, table, index, size, badIndexLogged_);
}

void SpawnCondition::CheckCondition() {
    if (!InTable("globalInt", varId, EventSetting::kGlobals)) return;
    if (Holds(condition, EventSetting::globalInt[size_t(varId)], conditionValue)) ConditionPass();
}

void SpawnCondition::Reflect(eng::Reflector<SpawnCondition>& r) {
    ENG_FIELDS(r, varId, conditionValue, condition);
    ReflectWatcher(r);
}

void SpawnConditionBool::CheckCondition() {
    // A bad index counts as neither pass nor fail, so disableWhenFail does not hide the target.
    if (!InTable("globalBoolean", boolId, EventSetting::kGlobals)) return;
    if (EventSetting::globalBoolean[size_t(boolId)] == condition) {
        ConditionPass();
    } else if (eng::GameObject* target = targetObject.get(); disableWhenFail && target) {
        // A later pass shows the target again only if eventAction does so.
        target->SetActive(false);
    }
}

void SpawnConditionBool::Reflect(eng::Reflector<SpawnConditionBool>& r) {
    ENG_FIELDS(r, boolId, condition, disableWhenFail);
    ReflectWatcher(r);
}

}  // namespace game

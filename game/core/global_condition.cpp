/*
 * Runs the shared action of a condition watcher and implements the watcher on eventVar. Start and
 * Update both lead to CheckCondition, which checks the index, compares the value, translates its
 * own action number and hands over to RunWatchAction.
 */
#include "game/core/global_condition.h"

#include "engine/core/world.h"

namespace game {

void RunWatchAction(eng::Component& self, WatchAction action, eng::GameObject* target, const eng::TemplateRef& prefab,
                    const std::string& message) {
    eng::World& world = self.world();
    auto send = [&message](eng::GameObject& to) {
        if (!message.empty()) to.SendMessage(message);
    };
    switch (action) {
        case WatchAction::Spawn: {
            const eng::Transform& at = self.transform();
            eng::GameObject* copy = nullptr;
            if (prefab)
                copy = world.Instantiate(prefab, at.position(), at.rotation());
            else if (target)
                copy = &world.Instantiate(*target, at.position(), at.rotation());
            if (copy) send(*copy);
            break;
        }
        case WatchAction::Enable:
            if (target) {
                target->SetActive(true);
                send(*target);
            }
            break;
        case WatchAction::Disable:
            if (target) {
                // Sent before hiding, while Enable sends after showing, so the target has been
                // switched on, or not yet off, when the message goes out.
                send(*target);
                target->SetActive(false);
            }
            break;
        case WatchAction::Delete:
            if (target) world.Destroy(*target);
            break;
        case WatchAction::None:
            if (target) send(*target);
            break;
    }
}

bool WatchIndexInRange(eng::Component& who, const char* table, int index, size_t size, bool& logged) {
    if (index >= 0 && size_t(index) < size) return true;
    // The caller keeps the flag, so a watcher that checks every frame logs a bad index once.
    if (!logged)
        who.world().log.Warning(who.type().name + " on " + who.gameObject().name + ": " + table + " index " +
                                std::to_string(index) + " is outside 0 to " + std::to_string(size - 1) +
                                "; it never passes");
    logged = true;
    return false;
}

namespace {
// The position is the EvAction number: 2 gives Delete here, while casting 2 straight to
// WatchAction would give Disable.
constexpr std::array<WatchAction, 4> kOrder{WatchAction::Spawn, WatchAction::Enable, WatchAction::Delete,
                                            WatchAction::None};
}  // namespace

void GlobalConditionC::Start() {
    if (checkFromStart) CheckCondition();
}

void GlobalConditionC::Update() {
    if (keepUpdate) CheckCondition();
}

void GlobalConditionC::CheckCondition() {
    if (!WatchIndexInRange(*this, "eventVar", eventId, kEventVarCount, badIndexLogged_)) return;
    if (eventVar[size_t(eventId)] < conditionValue) return;
    RunWatchAction(*this, ToWatchAction(eventAction, kOrder), targetObject.get(), targetTemplate, sendMsgTo);
    // With destroyWhenPass off and keepUpdate on, the action repeats every frame while the value
    // is high enough.
    if (destroyWhenPass) world().Destroy(gameObject());
}

void GlobalConditionC::Reflect(eng::Reflector<GlobalConditionC>& r) {
    ENG_FIELDS(r, eventId, conditionValue, targetObject, eventAction, sendMsgTo, keepUpdate, checkFromStart,
               destroyWhenPass, targetTemplate);
    ENG_METHODS(r, CheckCondition);
}

}  // namespace game

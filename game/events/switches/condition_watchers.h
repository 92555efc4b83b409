#pragma once
// Condition watchers on the event globals: SpawnCondition compares a variable of
// EventSetting.globalInt with a value, SpawnConditionBool tests a switch of
// EventSetting.globalBoolean. On their first frame (checkFromStart) and every frame
// (keepUpdate, until `stop`) they check; a pass acts on targetObject by eventAction,
// then destroys their own object (destroyWhenPass) and stops the per-frame check
// (stopCheckingWhenPass). SpawnConditionBool can also hide its target on every failed
// check (disableWhenFail). An index outside the table logs once and never passes.
//
// Their EvAction puts Disable at 2 (Spawn 0, Enable 1, Disable 2, Delete 3, None 4);
// the older GlobalConditionC numbers its own without Disable. Scene data keeps both.
#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/events/event_setting.h"

namespace game {

class ConditionWatcher : public eng::Component {
public:
    // Numbered as the newer watchers number it (Disable at 2).
    enum class EvAction { Spawn = 0, Enable = 1, Disable = 2, Delete = 3, None = 4 };

    eng::Ref<eng::GameObject> targetObject;  // shown, hidden, deleted, told or copied
    EvAction eventAction = EvAction::Spawn;
    std::string sendMsgPass;           // sent to the target (or the copy) on a pass
    bool keepUpdate = false;           // check every frame too
    bool checkFromStart = true;        // check on the first frame
    bool stopCheckingWhenPass = true;  // a pass ends the per-frame check
    bool destroyWhenPass = false;      // a pass destroys this object
    bool stop = false;                 // the per-frame check has ended
    std::string note;                  // authoring note
    eng::TemplateRef targetTemplate;   // Spawn copies this template when set

    void Start() override;
    void Update() override;
    // Checks once; a pass runs ConditionPass.
    virtual void CheckCondition() = 0;
    // Acts on the target, then destroys or stops as the flags say.
    void ConditionPass();

protected:
    template <class T>
    static void ReflectWatcher(eng::Reflector<T>& r) {
        ENG_FIELDS(r, targetObject, eventAction, sendMsgPass, keepUpdate, checkFromStart, stopCheckingWhenPass,
                   destroyWhenPass, stop, note, targetTemplate);
        ENG_METHODS(r, CheckCondition, ConditionPass);
    }
    // False (logged once) for an index outside a table of `size`.
    bool InTable(const char* table, int index, size_t size);

private:
    bool badIndexLogged_ = false;
};

constexpr std::array<eng::EnumEntry<ConditionWatcher::EvAction>, 5> EnumEntries(ConditionWatcher::EvAction) {
    using A = ConditionWatcher::EvAction;
    return {{{"Spawn", A::Spawn},
             {"Enable", A::Enable},
             {"Disable", A::Disable},
             {"Delete", A::Delete},
             {"None", A::None}}};
}

class SpawnCondition : public ConditionWatcher {
public:
    using ConditionsChecker = ConditionChecker;  // the same six comparisons as the event checks

    int varId = 1;           // index into globalInt
    int conditionValue = 1;  // compared with the variable
    ConditionsChecker condition = ConditionsChecker::GreaterOrEqual;

    void CheckCondition() override;
    static void Reflect(eng::Reflector<SpawnCondition>& r);
};

class SpawnConditionBool : public ConditionWatcher {
public:
    int boolId = 1;                // index into globalBoolean
    bool condition = true;         // the value the switch must have
    bool disableWhenFail = false;  // a failed check hides the target

    void CheckCondition() override;
    static void Reflect(eng::Reflector<SpawnConditionBool>& r);
};

}  // namespace game

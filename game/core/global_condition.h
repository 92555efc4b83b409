#pragma once
// GlobalConditionC: the world flags that freeze parts of the game while scripted
// scenes, seats and mounts run, and the older condition watcher on the table eventVar.
// The flags and the table are class-wide: one set for the running world, reset when a
// world starts.
//
// The watcher: on its first frame (checkFromStart) and every frame (keepUpdate) it
// compares eventVar[eventId] with conditionValue; from conditionValue up it passes and
// acts on targetObject, then destroys its own object (destroyWhenPass). Nothing in the
// game writes eventVar, so a watcher passes only while its conditionValue is 0 or less.
//
// The condition watchers share what they do on a pass (RunWatchAction), but number the
// actions differently: this watcher's EvAction has no Disable (Spawn 0, Enable 1,
// Delete 2, None 3), the newer watchers' EvAction has it at 2. Scene data keeps both.
#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

// What a condition watcher does when it passes, whatever its own numbering.
enum class WatchAction { Spawn, Enable, Disable, Delete, None };

// Spawn: a copy of `prefab` (else of `target`) at `self`'s position and rotation, sent
// `message`. Enable: shows `target` and sends it `message`. Disable: sends `message`,
// then hides `target`. Delete: destroys `target`. None: sends `target` `message`.
// An empty message is not sent; an unset target (or nothing to copy) is skipped.
void RunWatchAction(eng::Component& self, WatchAction action, eng::GameObject* target, const eng::TemplateRef& prefab,
                    const std::string& message);

// The shared action for `action` of a watcher's own numbering, `order` listing the
// shared actions in that numbering; a value outside it does nothing.
template <class E, size_t N>
WatchAction ToWatchAction(E action, const std::array<WatchAction, N>& order) {
    const auto i = size_t(action);
    return i < N ? order[i] : WatchAction::None;
}

// True when `index` lies in a table of `size`; otherwise logs, once per `logged` flag,
// that `who` names an index outside the table, and gives false.
bool WatchIndexInRange(eng::Component& who, const char* table, int index, size_t size, bool& logged);

class GlobalConditionC : public eng::Component {
public:
    // Numbered as this watcher always was (no Disable).
    enum class EvAction { Spawn = 0, Enable = 1, Delete = 2, None = 3 };
    static constexpr size_t kEventVarCount = 20;

    int eventId = 1;         // index into eventVar, 0 to 19
    int conditionValue = 1;  // passes once eventVar[eventId] reaches it
    eng::Ref<eng::GameObject> targetObject;
    EvAction eventAction = EvAction::Spawn;
    std::string sendMsgTo;            // sent to the target (or the copy) on a pass
    bool keepUpdate = false;          // check every frame too
    bool checkFromStart = true;       // check on the first frame
    bool destroyWhenPass = true;      // destroy this object after a pass
    eng::TemplateRef targetTemplate;  // Spawn copies this template when set

    static inline bool freezeAll = false;                // nothing is started by interaction; mounts stand still
    static inline bool freezePlayer = false;             // the hero is on a seat or mount
    static inline bool freezeCam = false;                // the main camera stops following
    static inline eng::Ref<eng::GameObject> mainPlayer;  // the hero as event rewards see it
    static inline std::array<int, kEventVarCount> eventVar{};

    void Start() override;
    void Update() override;
    void CheckCondition();
    static void Reflect(eng::Reflector<GlobalConditionC>& r);

    static void ResetClassValues() {
        freezeAll = freezePlayer = freezeCam = false;
        mainPlayer = {};
        eventVar.fill(0);
    }

private:
    bool badIndexLogged_ = false;
};

constexpr std::array<eng::EnumEntry<GlobalConditionC::EvAction>, 4> EnumEntries(GlobalConditionC::EvAction) {
    using A = GlobalConditionC::EvAction;
    return {{{"Spawn", A::Spawn}, {"Enable", A::Enable}, {"Delete", A::Delete}, {"None", A::None}}};
}

}  // namespace game

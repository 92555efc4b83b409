#pragma once
// The starter of an event sequence: decides when the steps on its object (the
// EventSetting components, in order) run, and what happens to the hero meanwhile.
//
// Start conditions: the hero in the trigger volume pressing the interaction ("[E] "
// and `buttonTxt`), any contact, the hero entering the volume, at once on the first
// frame, or only when something calls ActivateEvent.
//
// Freezing: a sequence with `freezePlayerDuringEvent` sets GlobalConditionC.freezeAll
// and onInteracting (and freezeCam with `lockCam`) while it runs. The freeze is
// counted: the flags clear when the last sequence holding them lets go, by ending, by
// its object being destroyed or by its scene unloading.
//
// Steps run inside the call that started them until one waits; a chain of more than
// kMaxChain steps without a wait (a loop in the data) logs one line and ends.
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/interaction_offer.h"

namespace eng {
class Collider;
struct Collision;
}  // namespace eng

namespace game {

class EventSetting;

class EventActivator : public eng::Component {
public:
    enum class StartConditions { KeyTrigger = 0, Collide = 1, TriggerEnter = 2, AutoStart = 3, None = 4 };
    friend constexpr std::array<eng::EnumEntry<StartConditions>, 5> EnumEntries(StartConditions) {
        return {{{"KeyTrigger", StartConditions::KeyTrigger},
                 {"Collide", StartConditions::Collide},
                 {"TriggerEnter", StartConditions::TriggerEnter},
                 {"AutoStart", StartConditions::AutoStart},
                 {"None", StartConditions::None}}};
    }
    static constexpr int kMaxChain = 1000;

    // A sequence that froze the world is running: dialogue pages do not turn.
    static inline bool onInteracting = false;

    eng::Ref<eng::GameObject> mainModel;  // turns to face the hero; this object when unset
    int runEvent = 0;                     // the step being run
    StartConditions startCondition = StartConditions::KeyTrigger;
    bool lookNpc = false;                  // at start, the hero turns towards mainModel
    bool lookAtPlayer = false;             // at start, mainModel turns towards the hero
    bool onLooking = false;                // mainModel is turning
    bool playerLooking = false;            // the hero is turning
    bool freezePlayerDuringEvent = false;  // freeze the world while the sequence runs
    bool lockCam = false;                  // with it, stop the camera too
    std::string buttonTxt = "Check";       // caption of the interaction prompt
    bool eventRunning = false;             // the sequence is running
    eng::Ref<eng::GameObject> mainPlayer;  // the hero, looked up by tag when needed
    eng::Ref<eng::GameObject> player;      // the hero that entered the volume (KeyTrigger)
    bool enter = false;                    // the hero is in the volume (KeyTrigger)

    // Starts at step 0 unless the sequence is running.
    void ActivateEvent();
    // Starts at step `id` unless the sequence is running (for widget bindings).
    void ActivateEventId(int id);
    // The hero's interaction: starts a KeyTrigger sequence while nothing freezes the
    // world and the game is not paused.
    void ActivateTrigger();
    void EndEvent();
    void FreezePlayer();
    void FindPlayer();
    eng::Routine LookPlayer();
    eng::Routine LookAtMe();

    // Runs step `index` now, or right after the step being run returns.
    void RunStep(int index);
    // The step `index` of this sequence, or null; and how many there are.
    EventSetting* Step(int index) const;
    int StepCount() const;
    // The sequence's steps are under way (also an AutoStart sequence, which does not
    // set eventRunning).
    bool underWay() const { return underWay_; }

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnCollisionEnter(eng::Collision& collision) override;
    void OnDestroy() override;

    static void Reflect(eng::Reflector<EventActivator>& r);
    static void ResetClassValues();

private:
    void Begin(int step);
    void ReleaseFreeze();
    void SyncPrompt();
    // Turns `who` towards `at` about the vertical axis for one frame.
    void TurnTowards(eng::GameObject& who, const eng::GameObject& at, float rate);

    static inline int freezeHolders_ = 0;  // sequences holding freezeAll and onInteracting
    static inline int camHolders_ = 0;     // sequences holding freezeCam
    bool holdsFreeze_ = false, holdsCam_ = false;
    bool underWay_ = false;
    bool driving_ = false;  // inside RunStep's loop
    bool pending_ = false;  // runEvent is to be run by that loop
    long long endedFrame_ = -1;
    InteractionOffer offer_;
};

}  // namespace game

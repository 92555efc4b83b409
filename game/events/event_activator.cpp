/*
 * Drives a sequence of EventSetting steps found on the same object. Every start goes through
 * RunStep, either from Start for AutoStart or from Begin for the other conditions. RunStep's loop
 * activates a step, and the step calls back into RunStep or EndEvent, at once or after a wait.
 * EndEvent undoes what the start set up: freeze, running flags, pending waits and the hidden
 * prompt. The freeze counts are static, shared by all sequences, so each instance remembers
 * whether it holds a share and gives it back once.
 */
#include "game/events/event_activator.h"

#include <string>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/core/types.h"
#include "game/events/event_setting.h"

namespace game {

void EventActivator::Reflect(eng::Reflector<EventActivator>& r) {
    ENG_FIELDS(r, mainModel, runEvent, startCondition, lookNpc, lookAtPlayer, onLooking, playerLooking,
               freezePlayerDuringEvent, lockCam, buttonTxt, eventRunning, mainPlayer, player, enter);
    ENG_METHODS(r, ActivateEvent, ActivateEventId, ActivateTrigger, EndEvent, FreezePlayer, FindPlayer, LookPlayer,
                LookAtMe);
}

// Instance flags such as holdsFreeze_ are not reset here, so a sequence that still holds a freeze
// may release it later against a zero count; ReleaseFreeze clamps for that case.
void EventActivator::ResetClassValues() {
    onInteracting = false;
    freezeHolders_ = camHolders_ = 0;
}

void EventActivator::Start() {
    if (!mainModel) mainModel = &gameObject();
    if (startCondition != StartConditions::AutoStart) return;
    if (freezePlayerDuringEvent) FreezePlayer();
    // Set before RunStep because the whole sequence may finish inside that call; set afterwards,
    // it would overwrite the false that EndEvent wrote.
    underWay_ = true;
    RunStep(0);
}

// ---- Starting ----

void EventActivator::ActivateEvent() {
    // The runEvent test also turns away an AutoStart sequence that is past step 0, which
    // eventRunning does not show.
    if (runEvent > 0 || eventRunning) return;
    Begin(0);
}

void EventActivator::ActivateEventId(int id) {
    if (runEvent > 0 || eventRunning) return;
    Begin(id);
}

// The flags must be up before RunStep: a sequence without waits reaches EndEvent inside that call,
// and flags raised later would mark it as running for good. SyncPrompt follows eventRunning so
// that the prompt is withdrawn before the first step acts.
void EventActivator::Begin(int step) {
    if (lookAtPlayer) StartRoutine(LookPlayer());
    if (lookNpc) StartRoutine(LookAtMe());
    if (freezePlayerDuringEvent) FreezePlayer();
    eventRunning = true;
    underWay_ = true;
    SyncPrompt();
    RunStep(step);
}

void EventActivator::ActivateTrigger() {
    if (startCondition != StartConditions::KeyTrigger) return;
    if (GlobalConditionC::freezeAll || GlobalConditionC::freezePlayer || world().time.timeScale == 0) return;
    // The key that dismissed the last dialogue of this sequence must not start it again.
    if (endedFrame_ == world().time.frameCount) return;
    ActivateEvent();
}

void EventActivator::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(tags::kPlayer)) return;
    // This path leaves `player` unset; LookAtMe then looks the hero up by tag.
    if (startCondition == StartConditions::TriggerEnter) {
        ActivateEvent();
        return;
    }
    if (startCondition != StartConditions::KeyTrigger) return;
    player = &body;
    enter = true;
    SyncPrompt();
}

void EventActivator::OnTriggerExit(eng::Collider& other) {
    if (startCondition != StartConditions::KeyTrigger || !other.gameObject().CompareTag(tags::kPlayer)) return;
    // `player` is kept on leaving, so SyncPrompt can still pass the hero whose prompt has to go.
    enter = false;
    SyncPrompt();
}

void EventActivator::OnCollisionEnter(eng::Collision&) {
    if (startCondition == StartConditions::Collide) ActivateEvent();
}

// Call this after any change to `player`, `enter` or eventRunning. A hero still standing in the
// volume when the sequence ends gets the prompt back this way.
void EventActivator::SyncPrompt() {
    offer_.Sync(player.get(), gameObject(), enter && !eventRunning, "ActivateTrigger", buttonTxt);
}

// ---- Running ----

EventSetting* EventActivator::Step(int index) const {
    if (index < 0) return nullptr;
    int i = 0;
    // Only live EventSetting components are counted. With components activator, step, collider,
    // step, index 1 is the last one; destroying the first step makes that one index 0.
    for (const auto& c : gameObject().components())
        if (auto* step = dynamic_cast<EventSetting*>(c.get()); step && !step->destroyed())
            if (i++ == index) return step;
    return nullptr;
}

// Uses the same filter as Step, so StepCount() - 1 is the last index Step can resolve; NextEvent
// depends on that.
int EventActivator::StepCount() const {
    int n = 0;
    for (const auto& c : gameObject().components())
        if (auto* step = dynamic_cast<EventSetting*>(c.get()); step && !step->destroyed()) ++n;
    return n;
}

// A step that moves on re-enters this method, which then only records the index, so long chains do
// not deepen the call stack. Step 0 calling NextEvent sets runEvent to 1 and pending_, returns,
// and the outer loop runs step 1. A step that waits leaves pending_ false and the loop ends.
void EventActivator::RunStep(int index) {
    runEvent = index;
    pending_ = true;
    if (driving_) return;  // the loop below runs it once the current step returns
    driving_ = true;
    // A step may unload the scene this sequence belongs to (a scene change outside a frame).
    const eng::Ref<EventActivator> alive(this);
    int chain = 0;
    while (pending_) {
        pending_ = false;
        EventSetting* step = Step(runEvent);
        if (!step) {
            world().log.Warning("Event " + gameObject().name + ": no step " + std::to_string(runEvent) + " of " +
                                std::to_string(StepCount()) + "; the sequence ends");
            EndEvent();
            break;
        }
        // The count is local, so each resumption after a wait starts from zero. In one unbroken
        // chain 1000 steps are activated and the 1001st is refused.
        if (++chain > kMaxChain) {
            world().log.Warning("Event " + gameObject().name + ": " + std::to_string(kMaxChain) +
                                " steps without a wait; the sequence ends");
            EndEvent();
            break;
        }
        step->Activate();
        // No member may be touched before this check; when the object is gone, driving_ is gone
        // with it.
        if (!alive) return;
    }
    driving_ = false;
}

void EventActivator::EndEvent() {
    ReleaseFreeze();
    runEvent = 0;
    eventRunning = false;
    underWay_ = false;
    // When a step ends the sequence from inside RunStep's loop, this stops the loop once that step
    // returns.
    pending_ = false;
    for (const auto& c : gameObject().components())
        if (auto* step = dynamic_cast<EventSetting*>(c.get())) step->CancelWait();
    endedFrame_ = world().time.frameCount;
    SyncPrompt();
}

// Without the release, the static count would stay one too high and later sequences could not
// bring it back to zero.
void EventActivator::OnDestroy() {
    ReleaseFreeze();
    offer_.Withdraw(gameObject());
}

// ---- Freezing ----

void EventActivator::FreezePlayer() {
    // Calling this again while already holding adds no second share, so one release is enough, but
    // the global flags are raised again.
    if (!holdsFreeze_) {
        holdsFreeze_ = true;
        ++freezeHolders_;
    }
    GlobalConditionC::freezeAll = true;
    onInteracting = true;
    if (!lockCam) return;
    if (!holdsCam_) {
        holdsCam_ = true;
        ++camHolders_;
    }
    GlobalConditionC::freezeCam = true;
}

// With two sequences holding, the first release takes the count from 2 to 1 and leaves the flags
// up; the second reaches 0 and clears them. The camera share is judged by holdsCam_, not lockCam,
// so changing lockCam during a run cannot strand it.
void EventActivator::ReleaseFreeze() {
    if (holdsFreeze_) {
        holdsFreeze_ = false;
        if (--freezeHolders_ <= 0) {
            freezeHolders_ = 0;
            GlobalConditionC::freezeAll = false;
            onInteracting = false;
        }
    }
    if (holdsCam_) {
        holdsCam_ = false;
        if (--camHolders_ <= 0) {
            camHolders_ = 0;
            GlobalConditionC::freezeCam = false;
        }
    }
}

// ---- Turning at start ----

void EventActivator::FindPlayer() {
    if (!mainPlayer) mainPlayer = FindHero(world());
}

void EventActivator::TurnTowards(eng::GameObject& who, const eng::GameObject& at, float rate) {
    eng::Vec3 d = at.transform().position() - who.transform().position();
    d.y = 0;
    // Two objects at the same spot on the level plane give no direction to look in. The limit is
    // on the squared length, about 0.00001 units.
    if (glm::dot(d, d) < 1e-10f) return;
    eng::Transform& t = who.transform();
    // Each frame covers a fraction of the remaining angle: rate 20 at 1/60 s gives about a third.
    // The turn uses unscaled time while the callers' loops count scaled time.
    t.SetRotation(eng::Slerp(t.rotation(), eng::LookRotation(d), rate * world().time.unscaledDeltaTime));
}

static void FaceLevel(eng::GameObject& who, const eng::GameObject& at) {
    eng::Vec3 p = at.transform().position();
    p.y = who.transform().position().y;
    if (glm::dot(p - who.transform().position(), p - who.transform().position()) < 1e-10f) return;
    who.transform().LookAt(p);
}

// Both references are read again every frame because either object may vanish between frames. The
// slerp only approaches the target direction, so FaceLevel completes the turn at the end.
eng::Routine EventActivator::LookPlayer() {
    FindPlayer();
    if (!mainPlayer) {
        co_await eng::Wait(0.01f);
        co_return;
    }
    onLooking = true;
    // One second of game time, turning a little every frame meanwhile.
    for (float waited = 0; waited < 1; waited += world().time.deltaTime) {
        eng::GameObject* model = mainModel.get();
        eng::GameObject* hero = mainPlayer.get();
        if (model && hero) TurnTowards(*model, *hero, 20);
        co_await eng::NextFrame();
    }
    onLooking = false;
    if (eng::GameObject* model = mainModel.get())
        if (eng::GameObject* hero = mainPlayer.get()) FaceLevel(*model, *hero);
}

// The counterpart of LookPlayer: here the hero turns and the model stays, and the hero comes from
// `player` rather than mainPlayer.
eng::Routine EventActivator::LookAtMe() {
    // The hero that entered the volume, else (other start conditions, or gone) the hero by tag.
    if (!player) player = FindHero(world());
    playerLooking = true;
    for (float waited = 0; waited < 1; waited += world().time.deltaTime) {
        eng::GameObject* model = mainModel.get();
        eng::GameObject* hero = player.get();
        if (model && hero) TurnTowards(*hero, *model, 20);
        co_await eng::NextFrame();
    }
    playerLooking = false;
    if (eng::GameObject* model = mainModel.get())
        if (eng::GameObject* hero = player.get()) FaceLevel(*hero, *model);
}

}  // namespace game

/*
 * Interprets one step of an event sequence. Activate picks an action from a table by the step's
 * type; control then moves on through NextEvent or GoToEvent, which hand the next index to the
 * EventActivator on the same object. A step that has to wait records it with BeginWait, and
 * EndWait resumes the sequence only while that wait still stands. The switches, variables and one
 * hero reference are static and shared by all steps, while SetTarget and RewardHero share another
 * hero reference in GlobalConditionC.
 */
#include "game/events/event_setting.h"

#include <algorithm>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/events/actions/action_table.h"
#include "game/events/event_activator.h"
#include "game/events/moving_looking_event.h"

namespace game {

const std::array<eng::EnumEntry<ParametersType>, kActionCount>& ActionNames() {
    using P = ParametersType;
    // Rows must stay in enum order, because ActionName uses the enum value as the position: 0 is
    // Dialogue, 40 is SendMessage. Activate indexes the action table by the same value.
    static constexpr std::array<eng::EnumEntry<P>, kActionCount> names{{
        {"Dialogue", P::Dialogue},
        {"Wait", P::Wait},
        {"ActivateOtherEvent", P::ActivateOtherEvent},
        {"SpawnPrefabAtObject", P::SpawnPrefabAtObject},
        {"GoToEvent", P::GoToEvent},
        {"FreezeAll", P::FreezeAll},
        {"MoveObjectTowards", P::MoveObjectTowards},
        {"EnableObject", P::EnableObject},
        {"DisableObject", P::DisableObject},
        {"DeleteObject", P::DeleteObject},
        {"PlayLegacyAnimation", P::PlayLegacyAnimation},
        {"PlayMecanimAnimation", P::PlayMecanimAnimation},
        {"ControlBoolean", P::ControlBoolean},
        {"ControlVariable", P::ControlVariable},
        {"ConditionCheck", P::ConditionCheck},
        {"PlayBGM", P::PlayBGM},
        {"PlayOneShotAudio", P::PlayOneShotAudio},
        {"ChangeScene", P::ChangeScene},
        {"SetObjectLocation", P::SetObjectLocation},
        {"SetObjectRotation", P::SetObjectRotation},
        {"SetObjectAtObjectPosition", P::SetObjectAtObjectPosition},
        {"LookAtTarget", P::LookAtTarget},
        {"StopMovingAndLooking", P::StopMovingAndLooking},
        {"SetParent", P::SetParent},
        {"Unparent", P::Unparent},
        {"AmbientEditor", P::AmbientEditor},
        {"LightEditor", P::LightEditor},
        {"FadeImage", P::FadeImage},
        {"MoveImage", P::MoveImage},
        {"ScreenShake", P::ScreenShake},
        {"BreakEvent", P::BreakEvent},
        {"SetCameraTarget", P::SetCameraTarget},
        {"LockCamera", P::LockCamera},
        {"AddCash", P::AddCash},
        {"AddSkillPoint", P::AddSkillPoint},
        {"AddStatusPoint", P::AddStatusPoint},
        {"AddItem", P::AddItem},
        {"AddEquipment", P::AddEquipment},
        {"SetTimeScale", P::SetTimeScale},
        {"AddQuest", P::AddQuest},
        {"SendMessage", P::SendMessage},
    }};
    return names;
}

const char* ActionName(ParametersType type) {
    const int i = int(type);
    // The range test comes first because a type cast from an integer may hold any value; 41 gives
    // "?".
    return i >= 0 && i < kActionCount ? ActionNames()[size_t(i)].name : "?";
}

void EventSetting::Reflect(eng::Reflector<EventSetting>& r) {
    ENG_FIELDS(r, type, message, target, target2, targetIsPlayer, floatVar, floatVar2, floatVar3, floatVar4, floatVar5,
               vector3Var, vector3Var2, vector2Var, objectVar, eventVar, msgString, msgString2, intVar, intVar2,
               intVar3, intVar4, boolVar, boolVar2, boolVar3, boolVar4, boolVar5, sendBack, stopMoving, animClip,
               audiClip, stringVar, stringVar2, colorVar, colorVar2, colorVar3, matVar, lightVar, lightIntesity,
               imageVar, imageVar2, textBoxVar, showText, nameText, spriteVar, math, condi, condiForm, note, noteId);
    // Reached by widget bindings and named messages; the steps themselves are run by
    // their sequence, so "Activate" is not one of them (other objects receive it).
    ENG_METHODS(r, FinishDialogue);
}

// GlobalConditionC::mainPlayer, which SetTarget fills, is not touched here.
void EventSetting::ResetClassValues() {
    globalBoolean.fill(false);
    globalInt.fill(0);
    mainPlayer = {};
}

// Null when the object has no EventActivator, so callers test the result before using it.
EventActivator* EventSetting::sequence() const {
    return GetComponent<EventActivator>();
}

// Counts the live steps ahead of this one, which gives the same numbering as EventActivator::Step.
// The result is -1 if the object's component list does not contain this step.
int EventSetting::StepIndex() const {
    int i = 0;
    for (const auto& c : gameObject().components()) {
        if (c.get() == this) return i;
        if (auto* step = dynamic_cast<EventSetting*>(c.get()); step && !step->destroyed()) ++i;
    }
    return -1;
}

// ---- Control flow ----

void EventSetting::Activate() {
    const int i = int(type);
    if (i < 0 || i >= kActionCount) {
        world().log.Warning("Event " + gameObject().name + ": step " + std::to_string(StepIndex()) + " has no action " +
                            std::to_string(i));
        // An unknown action is skipped rather than ending the sequence.
        NextEvent();
        return;
    }
    actions::Table()[size_t(i)](*this);
}

void EventSetting::NextEvent() {
    EventActivator* seq = sequence();
    if (!seq) {
        world().log.Warning("Event " + gameObject().name + ": steps without an EventActivator");
        return;
    }
    // The position comes from the sequence's runEvent, not from this step's own index. With three
    // steps, runEvent 1 leads to step 2, and runEvent 2 ends the sequence.
    if (seq->runEvent >= seq->StepCount() - 1) {
        seq->EndEvent();
        return;
    }
    seq->RunStep(seq->runEvent + 1);
}

void EventSetting::GoToEvent(int id) {
    // Called from inside a running step, this only records the jump; the target runs after the
    // current step has returned.
    if (EventActivator* seq = sequence()) seq->RunStep(id);
}

eng::GameObject* EventSetting::SetTarget() {
    if (targetIsPlayer) {
        // A hero found here is stored in the shared reference, which is what later lets RewardHero
        // find one.
        if (!GlobalConditionC::mainPlayer)
            if (eng::GameObject* hero = FindHero(world())) GlobalConditionC::mainPlayer = hero;
        eng::GameObject* hero = GlobalConditionC::mainPlayer.get();
        if (!hero) Gap("No Player in the scene");
        return hero;
    }
    eng::GameObject* t = target.get();
    if (!t) Gap("You didn't assign Target yet");
    return t;
}

bool Holds(ConditionChecker c, int value, int operand) {
    switch (c) {
        case ConditionChecker::GreaterOrEqual:
            return value >= operand;
        case ConditionChecker::Greater:
            return value > operand;
        case ConditionChecker::Equal:
            return value == operand;
        case ConditionChecker::LessOrEqual:
            return value <= operand;
        case ConditionChecker::Less:
            return value < operand;
        case ConditionChecker::NotEqual:
            return value != operand;
    }
    // Reached only by a value outside the enum. Leaving out a default label lets compilers warn
    // when a new enumerator is not handled.
    return false;
}

bool EventSetting::CheckCondition() {
    // A bad index fails quietly here, while CheckedGlobal logs it and ends the sequence. For a
    // valid one, Greater with operand 3 fails on a variable holding 3, and GreaterOrEqual passes.
    if (intVar < 0 || intVar >= kGlobals) return false;
    return Holds(condi, globalInt[size_t(intVar)], intVar2);
}

// After false the sequence has already ended, so the caller must return without calling NextEvent:
// EndEvent put runEvent back to 0, and NextEvent would start step 1 of a longer sequence.
bool EventSetting::CheckedGlobal(int index) {
    if (index >= 0 && index < kGlobals) return true;
    world().log.Warning("Event " + gameObject().name + ": step " + std::to_string(StepIndex()) +
                        " names switch or variable " + std::to_string(index) + ", outside 0 to 299; the sequence ends");
    if (EventActivator* seq = sequence()) seq->EndEvent();
    return false;
}

// ---- Waits ----

void EventSetting::BeginWait(StepWait what, MovingLookingEvent* mover) {
    waiting_ = what;
    // A new ticket makes any timer routine still running from an earlier visit to this step stale.
    ++waitTicket_;
    // Filled for every kind of wait, but waitLeft reads it only for Timer.
    waitEnd_ = world().time.time + floatVar;
    moverObject_ = mover ? &mover->gameObject() : nullptr;
}

void EventSetting::EndWait(StepWait what) {
    if (waiting_ != what) return;
    // Cleared before NextEvent because the sequence may loop back to this step within that call
    // and begin a new wait, which a later clear would wipe out. It also makes a second notice of
    // the same ending harmless.
    waiting_ = StepWait::None;
    NextEvent();
}

float EventSetting::waitLeft() const {
    return waiting_ == StepWait::Timer ? std::max(0.0f, waitEnd_ - world().time.time) : 0.0f;
}

eng::GameObject* EventSetting::arrivalOf() const {
    return moverObject_.get();
}

eng::Routine EventSetting::Waiting() {
    // BeginWait has to come before this routine so that the ticket belongs to the current wait. If
    // a jump restarts the step before its first timer is over, the first routine wakes with ticket
    // 1, finds 2 and does nothing. A cancelled wait keeps its ticket, but EndWait then sees None
    // and ignores the wake-up.
    const unsigned ticket = waitTicket_;
    co_await eng::Wait(floatVar);
    if (ticket == waitTicket_) EndWait(StepWait::Timer);
}

// ---- Heroes ----

eng::GameObject* EventSetting::RewardHero() {
    // Held by reference, so the assignment below updates the shared hero and not a local copy.
    eng::Ref<eng::GameObject>& hero = GlobalConditionC::mainPlayer;
    if (eng::GameObject* h = hero.get()) return h;
    if (!hero.handle()) return nullptr;  // no step acting on the hero has run yet
    // The handle is set but no longer resolves, so an earlier hero is gone and a replacement is
    // looked up by tag.
    eng::GameObject* found = FindHero(world());
    if (found) hero = found;
    return found;
}

// Uses this class's own static reference, so unlike RewardHero it does not depend on an earlier
// SetTarget.
eng::GameObject* EventSetting::EventHero() {
    if (!mainPlayer) mainPlayer = FindHero(world());
    return mainPlayer.get();
}

// Only logs; the caller still decides whether the sequence goes on.
void EventSetting::Gap(const char* text) {
    world().log.Warning(text);
}

}  // namespace game

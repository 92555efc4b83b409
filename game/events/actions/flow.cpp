// Flow and variables: dialogue, waits, starting other sequences, jumps, the world
// freeze, switches and variables, branching, ending, the time scale, messages.
#include <cstdint>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/core/global_condition.h"
#include "game/events/actions/action_table.h"
#include "game/events/animate_text.h"
#include "game/events/event_activator.h"

namespace game {

namespace {
void Show(eng::Component* widget, bool on) {
    if (widget) widget->gameObject().SetActive(on);
}
}  // namespace

// Shows the optional portraits, box and name, then hands the message to the typer and leaves the
// step waiting on the player. Without a text widget the step is passed over, so the sequence does
// not stop on a dialogue nobody could finish.
void EventSetting::StartDialogue() {
    eng::Text* text = showText.get();
    if (!text) {
        Gap("You didn't Text source yet");
        NextEvent();
        return;
    }
    Show(text, true);
    if (eng::Image* portrait = imageVar.get()) {
        portrait->color = colorVar;
        Show(portrait, true);
    }
    if (eng::Image* portrait = imageVar2.get()) {
        portrait->color = colorVar3;
        Show(portrait, true);
    }
    Show(textBoxVar.get(), true);
    if (eng::Text* name = nameText.get()) {
        name->text = stringVar;
        Show(name, true);
    }
    eng::GameObject& box = text->gameObject();
    // The typer stays on the text object and is reused by later steps that write there, which is
    // why its source is set again on each start.
    AnimateText* typer = box.GetComponent<AnimateText>();
    if (!typer) typer = &box.AddComponent<AnimateText>();
    text->text.clear();
    typer->SetEnabled(true);
    typer->source = this;
    // FinishDialogue ignores calls unless this wait is open, so it is opened before the typer
    // starts.
    BeginWait(StepWait::Player);
    typer->StartAnimate(message);
}

void EventSetting::FinishDialogue() {
    if (waiting() != StepWait::Player) return;  // a late press after the sequence moved on
    Show(imageVar.get(), false);
    Show(imageVar2.get(), false);
    Show(textBoxVar.get(), false);
    Show(showText.get(), false);
    Show(nameText.get(), false);
    // The wait ends after the widgets are hidden, so a following dialogue step that shares them
    // can show them again.
    EndWait(StepWait::Player);
}

namespace actions {
namespace {

// Computed in 64 bits and wrapped to 32: no overflow, INT_MIN / -1 is INT_MIN, / 0 stores 0.
int Apply(IntValueSet op, int value, int operand) {
    // An operation outside the five cases leaves the value as it was.
    int64_t r = value;
    switch (op) {
        case IntValueSet::Equal:
            r = operand;
            break;
        case IntValueSet::Plus:
            r = int64_t(value) + operand;
            break;
        case IntValueSet::Minus:
            r = int64_t(value) - operand;
            break;
        case IntValueSet::Multiply:
            r = int64_t(value) * operand;
            break;
        case IntValueSet::Divide:
            // Division drops the fraction towards zero: -7 / 2 stores -3.
            r = operand == 0 ? 0 : int64_t(value) / operand;
            break;
    }
    // Keeps the low 32 bits. 2147483647 plus 1 is 2147483648 in r and comes back as -2147483648.
    return int(int32_t(uint32_t(uint64_t(r))));
}

void Dialogue(EventSetting& s) {
    s.StartDialogue();
}

void Wait(EventSetting& s) {
    s.BeginWait(StepWait::Timer);
    s.StartRoutine(s.Waiting());
}

// Does not wait for the other sequence: this one goes on at once, also when none is assigned.
void ActivateOtherEvent(EventSetting& s) {
    if (EventActivator* other = s.eventVar.get())
        other->ActivateEvent();
    else
        s.Gap("You didn't assign Event yet");
    s.NextEvent();
}

// The jump takes the place of NextEvent; calling both would move the sequence twice.
void GoToEvent(EventSetting& s) {
    s.GoToEvent(s.intVar);
}

void FreezeAll(EventSetting& s) {
    GlobalConditionC::freezeAll = s.boolVar;
    s.NextEvent();
}

void ControlBoolean(EventSetting& s) {
    // The index is checked before it reaches the array. When it is refused nothing is written, and
    // this handler does not call NextEvent itself.
    if (!s.CheckedGlobal(s.intVar)) return;
    EventSetting::globalBoolean[size_t(s.intVar)] = s.boolVar;
    s.NextEvent();
}

void ControlVariable(EventSetting& s) {
    if (!s.CheckedGlobal(s.intVar)) return;
    // A reference, so the result goes back into the same slot it was read from.
    int& v = EventSetting::globalInt[size_t(s.intVar)];
    v = Apply(s.math, v, s.intVar2);
    s.NextEvent();
}

// Tests either a stored boolean or CheckCondition, depending on boolVar, then jumps to intVar3 on
// a pass and intVar4 otherwise. With boolVar set, intVar 2 and globalBoolean[2] false, msgString2
// is sent and the sequence goes to intVar4.
void ConditionCheck(EventSetting& s) {
    if (!s.CheckedGlobal(s.intVar)) return;
    const bool pass = s.boolVar ? EventSetting::globalBoolean[size_t(s.intVar)] : s.CheckCondition();
    const std::string& msg = pass ? s.msgString : s.msgString2;
    if (!msg.empty()) s.gameObject().SendMessage(msg);
    s.GoToEvent(pass ? s.intVar3 : s.intVar4);
}

void BreakEvent(EventSetting& s) {
    if (EventActivator* seq = s.sequence()) seq->EndEvent();
}

// The scale belongs to the world and stays after this step. Dialogue text still types at scale 0,
// because AnimateText counts unscaled time.
void SetTimeScale(EventSetting& s) {
    s.world().time.timeScale = s.floatVar3;
    s.NextEvent();
}

void SendMessage(EventSetting& s) {
    // With no target, the message goes to the object that carries this step.
    eng::GameObject* to = s.target.get();
    (to ? *to : s.gameObject()).SendMessage(s.msgString);
    s.NextEvent();
}

}  // namespace

void AddFlow(ActionTable& t) {
    using P = ParametersType;
    t[size_t(P::Dialogue)] = Dialogue;
    t[size_t(P::Wait)] = Wait;
    t[size_t(P::ActivateOtherEvent)] = ActivateOtherEvent;
    t[size_t(P::GoToEvent)] = GoToEvent;
    t[size_t(P::FreezeAll)] = FreezeAll;
    t[size_t(P::ControlBoolean)] = ControlBoolean;
    t[size_t(P::ControlVariable)] = ControlVariable;
    t[size_t(P::ConditionCheck)] = ConditionCheck;
    t[size_t(P::BreakEvent)] = BreakEvent;
    t[size_t(P::SetTimeScale)] = SetTimeScale;
    t[size_t(P::SendMessage)] = SendMessage;
}

}  // namespace actions
}  // namespace game

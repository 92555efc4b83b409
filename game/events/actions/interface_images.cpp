// Interface images: fading an image from one colour to another, gliding and resizing it.
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/events/actions/action_table.h"
#include "game/events/image_effects.h"

namespace game::actions {
namespace {

// Reuses the effect already on the object, so a second step redirects it instead of adding a rival
// component that drives the same image.
template <class Effect>
Effect& EffectOn(eng::GameObject& obj) {
    auto* e = obj.GetComponent<Effect>();
    return e ? *e : obj.AddComponent<Effect>();
}

void FadeImageStep(EventSetting& s) {
    if (eng::Image* image = s.imageVar.get()) {
        auto& fade = EffectOn<FadeImage>(image->gameObject());
        fade.SetFirstColor(s.colorVar);
        fade.startColor = s.colorVar;
        fade.endColor = s.colorVar2;
        fade.lerpSpeed = s.floatVar3;
        // Switched on after the colours and speed are in place. The step does not wait for the
        // fade; the sequence goes on while it runs.
        fade.fading = true;
    } else {
        s.Gap("You didn't assign Image");
    }
    s.NextEvent();
}

void MoveImageStep(EventSetting& s) {
    if (eng::Image* image = s.imageVar.get()) {
        image->gameObject().SetActive(true);
        auto& move = EffectOn<MoveImage>(image->gameObject());
        // Position and size are independent. A part that is switched off keeps its old goal, but
        // its flag is still written, so this step also halts a glide or resize left running by an
        // earlier one.
        if (s.boolVar4) {
            move.destinationPosition = s.vector3Var;
            move.speed = s.floatVar4;
        }
        move.onMoving = s.boolVar4;
        if (s.boolVar2) {
            move.size = s.vector2Var;
            move.scalingSpeed = s.floatVar5;
        }
        move.onScaling = s.boolVar2;
    } else {
        s.Gap("You didn't assign Image source yet");
    }
    s.NextEvent();
}

}  // namespace

void AddInterfaceImages(ActionTable& t) {
    t[size_t(ParametersType::FadeImage)] = FadeImageStep;
    t[size_t(ParametersType::MoveImage)] = MoveImageStep;
}

}  // namespace game::actions

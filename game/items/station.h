#pragma once
// A station the hero works at from inside its trigger volume (a shop counter, a
// workbench): a body tagged "Player" carrying bags walks in, becomes the station's
// `player` and sets `enter`; that body walking out clears `enter`; E while inside calls
// the station's Use(), which opens or closes its window.
//
// `Station` is the component built on it and declares `player` (the workbench's comes
// from the crafting base it shares with the crafting panel) and Use(); `Base` is the
// class it derives from. Each station reflects `enter` among its own fields.
#include "engine/core/component.h"

namespace game {

// The steps behind the station's hooks, whatever its base.
struct StationSteps {
    // A hero with bags entering: it becomes `player`, `enter` is set.
    static void Enter(eng::Collider& other, eng::Ref<eng::GameObject>& player, bool& enter);
    // `player` leaving clears `enter`; any other body changes nothing.
    static void Exit(eng::Collider& other, const eng::Ref<eng::GameObject>& player, bool& enter);
    // E went down this frame while `enter`.
    static bool UseKey(eng::World& world, bool enter);
};

template <class Station, class Base = eng::Component>
class HeroStation : public Base {
public:
    bool enter = false;  // the hero is inside

    void Update() override {
        if (StationSteps::UseKey(this->world(), enter)) self().Use();
    }
    void OnTriggerEnter(eng::Collider& other) override { StationSteps::Enter(other, self().player, enter); }
    void OnTriggerExit(eng::Collider& other) override { StationSteps::Exit(other, self().player, enter); }

private:
    Station& self() { return static_cast<Station&>(*this); }
};

}  // namespace game

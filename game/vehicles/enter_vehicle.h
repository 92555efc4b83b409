#pragma once
// Boarding spots for cars and boats: a dialogue (the DialogueC row) whose finished talk
// is the boarding. It hides the on-foot objects and shows the drivable vehicle in the
// frame the last page closes: EnterCarC swaps one pair (hilang, muncul), EnterBoatC two
// (hilang and hilang2 hidden, then muncul and muncul2 shown). Unset objects are skipped.
//
// A swap that hides the hero itself keeps it known as inside the vehicle: the scene
// guard shows it again before its scene unloads.
#include "engine/core/object.h"
#include "game/events/dialogue.h"

namespace game {

class Boarding : public Dialogue {
public:
    // The hero a boarding swap hid, while it stays hidden.
    static inline eng::Ref<eng::GameObject> heroInside;
    static void ResetClassValues() { heroInside = {}; }

protected:
    Boarding() : Dialogue(kRowC) {}
    void SwapObjects() override;
    // The second pair: null for a car.
    virtual eng::GameObject* hidden2() const { return nullptr; }
    virtual eng::GameObject* shown2() const { return nullptr; }
};

class EnterCarC : public Boarding {
public:
    static void Reflect(eng::Reflector<EnterCarC>& r);
};

class EnterBoatC : public Boarding {
public:
    eng::Ref<eng::GameObject> muncul2;  // shown after muncul
    eng::Ref<eng::GameObject> hilang2;  // hidden after hilang

    static void Reflect(eng::Reflector<EnterBoatC>& r);

protected:
    eng::GameObject* hidden2() const override { return hilang2.get(); }
    eng::GameObject* shown2() const override { return muncul2.get(); }
};

}  // namespace game

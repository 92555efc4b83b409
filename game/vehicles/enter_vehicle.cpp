/*
 * Carries out the boarding swap for cars and boats, which differ in the second pair their
 * overrides supply.
 */
#include "game/vehicles/enter_vehicle.h"

#include "engine/audio/audio_clip.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"
#include "game/core/hero.h"

namespace game {

void EnterCarC::Reflect(eng::Reflector<EnterCarC>& r) {
    ReflectDialogue(r);
}

void EnterBoatC::Reflect(eng::Reflector<EnterBoatC>& r) {
    ReflectDialogue(r);
    ENG_FIELDS(r, muncul2, hilang2);
}

void Boarding::SwapObjects() {
    for (eng::GameObject* gone : {hilang.get(), hidden2()})
        if (gone) gone->SetActive(false);
    for (eng::GameObject* shown : {muncul.get(), shown2()})
        if (shown) shown->SetActive(true);
    // Runs after both loops, so a hero hidden through a parent counts and one shown again does
    // not.
    if (eng::GameObject* hero = FindHero(world()); hero && !hero->activeInHierarchy()) heroInside = hero;
}

}  // namespace game

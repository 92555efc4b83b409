#pragma once
// Characters for game tests, made from the shipped templates so that a test meets the
// hero and the monsters the player meets (their statistics, movers, brains and
// windows), not a hand-built stand-in.
#include <string_view>

#include "engine/core/world.h"

namespace test {

// The shipped heroes: the stick hero (legacy clips or the state-machine animator) and
// the click-to-move hero, under content/templates/heroes/.
enum class HeroKind { Stick, StickAnimator, Click };

// A hero of `kind` at `at`, facing +z, woken. The stick heroes read the on-screen
// controls: pass `withControls` to place the shipped "heroes/HeroControls" too.
eng::GameObject& SpawnHero(eng::World& world, HeroKind kind = HeroKind::Stick, eng::Vec3 at = {},
                           bool withControls = false);

// The shipped monster `name` ("Slime", "Ogre", "Shade": content/templates/monsters/)
// at `at`, woken.
eng::GameObject& SpawnMonster(eng::World& world, std::string_view name, eng::Vec3 at = {});

}  // namespace test

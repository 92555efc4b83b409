#pragma once
// Characters for game tests, the one place every test builds them. SpawnHero and
// SpawnMonster make them from the shipped templates, so that a test meets the hero and
// the monsters the player meets (their statistics, movers, brains and windows);
// SpawnCharacter builds one from named parts for tests that need exact statistics or
// components of their own.
#include <optional>
#include <string>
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

// The capsule mover of a built character, standing on the character's position (its centre
// at half its height).
struct Capsule {
    float height = 2;
    float radius = 0.5f;
};

// A character built from parts instead of a shipped template, for tests that need exact
// statistics, no brain and no death body, or components of their own. JSON texts are
// members or objects without the surrounding braces or brackets.
struct CharacterOptions {
    std::string name = "Character";
    std::string tag;  // empty: untagged
    eng::Vec3 at{};
    bool status = true;            // a StatusC (false: a body with no statistics)
    int health = 0;                // above 0: the maximum and current hit points
    std::string statistics;        // further StatusC fields; empty: the bare defaults
    std::optional<Capsule> mover;  // none: no collider (a brain only reads the position)
    std::string components;        // further components, comma separated
    std::string children;          // child objects, comma separated
};

// The character of `options`, woken, under its own name (no "(Clone)").
eng::GameObject& SpawnCharacter(eng::World& world, const CharacterOptions& options);

// A position as a JSON array.
std::string JsonVec(eng::Vec3 v);

}  // namespace test

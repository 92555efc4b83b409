/*
 * Puts heroes, monsters and made-up characters into a test world. Heroes and monsters are
 * instantiated from shipped templates by path; a character is assembled as JSON text from its
 * options and passed to SpawnJson. Callers get a reference, so a missing template throws rather
 * than coming back as null.
 */
#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/support/fixture.h"

namespace test {

namespace {

eng::GameObject& SpawnTemplate(eng::World& world, const std::string& path, eng::Vec3 at) {
    eng::GameObject* o = world.Instantiate(world.templates().TryGet(path), at, eng::kIdentity);
    // A missing shipped template is a broken checkout, not a test outcome.
    if (!o) throw std::runtime_error("no shipped template " + path);
    return *o;
}

const char* HeroTemplate(HeroKind kind) {
    switch (kind) {
        case HeroKind::Stick: return "heroes/HeroStick";
        case HeroKind::StickAnimator: return "heroes/HeroStickAnimator";
        case HeroKind::Click: return "heroes/HeroClick";
    }
    // Reached only by a value outside the cases above.
    return "heroes/HeroStick";
}

}  // namespace

eng::GameObject& SpawnHero(eng::World& world, HeroKind kind, eng::Vec3 at, bool withControls) {
    // The controls ignore `at`, and the reference returned is the hero's.
    if (withControls) SpawnTemplate(world, "heroes/HeroControls", {});
    return SpawnTemplate(world, HeroTemplate(kind), at);
}

eng::GameObject& SpawnMonster(eng::World& world, std::string_view name, eng::Vec3 at) {
    return SpawnTemplate(world, "monsters/" + std::string(name), at);
}

// std::to_string keeps six decimals, so 2.5 is written as 2.500000 and anything finer is lost.
std::string JsonVec(eng::Vec3 v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

eng::GameObject& SpawnCharacter(eng::World& world, const CharacterOptions& options) {
    std::string components;
    auto add = [&](const std::string& component) {
        // Skipping empty text keeps a stray comma out of the array.
        if (component.empty()) return;
        components += (components.empty() ? "" : ", ") + component;
    };
    if (options.status) {
        std::string fields = options.statistics;
        // Health 50 without statistics gives "maxHealth": 50, "health": 50; zero or less writes
        // neither.
        if (options.health > 0) {
            std::string hp = std::to_string(options.health);
            fields += std::string(fields.empty() ? "" : ", ") + R"("maxHealth": )" + hp + R"(, "health": )" + hp;
        }
        add(R"({"type": "StatusC", "fields": {)" + fields + "}}");
    }
    if (options.mover) {
        const Capsule& c = *options.mover;
        // A centre at half the height stands the capsule on the object's origin: height 2 puts it
        // at y 1.
        add(R"({"type": "CharacterController", "fields": {"center": [0, )" + std::to_string(c.height / 2) +
            R"(, 0], "height": )" + std::to_string(c.height) + R"(, "radius": )" + std::to_string(c.radius) + "}}");
    }
    add(options.components);
    // Tag and name are pasted in unescaped, so they must already be valid inside a JSON string.
    std::string tag = options.tag.empty() ? "" : R"("tag": ")" + options.tag + R"(", )";
    std::string json = R"({"name": ")" + options.name + R"(", )" + tag + R"("transform": {"position": )" +
                       JsonVec(options.at) + R"(}, "components": [)" + components + R"(], "children": [)" +
                       options.children + "]}";
    // Static, so the number in the path keeps rising across calls and worlds: test/character1,
    // then test/character2.
    static int built = 0;
    return SpawnJson(world, json, "test/character" + std::to_string(++built));
}

}  // namespace test

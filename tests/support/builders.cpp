#include "tests/support/builders.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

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
    return "heroes/HeroStick";
}

}  // namespace

eng::GameObject& SpawnHero(eng::World& world, HeroKind kind, eng::Vec3 at, bool withControls) {
    if (withControls) SpawnTemplate(world, "heroes/HeroControls", {});
    return SpawnTemplate(world, HeroTemplate(kind), at);
}

eng::GameObject& SpawnMonster(eng::World& world, std::string_view name, eng::Vec3 at) {
    return SpawnTemplate(world, "monsters/" + std::string(name), at);
}

}  // namespace test

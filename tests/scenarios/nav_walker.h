#pragma once
// The stick hero walked with WASD along the navigation path to a goal, as a player
// follows what it sees, with key presses and waits between walks.
#include "engine/nav/nav_world.h"
#include "tests/scenarios/key_player.h"

namespace scenario {

// Walks the stick hero along the navigation path to a goal with WASD, or stands still.
class NavWalker : public KeyPlayer {
public:
    explicit NavWalker(eng::World& world) : KeyPlayer(world) {}

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    eng::Vec3 at() { return hero()->transform().position(); }

    // Walks until within `radius` of `goal` (true) or out of time (false); then lets go.
    bool WalkTo(eng::Vec3 goal, float radius, int maxFrames = 60 * 40) {
        goal_ = goal;
        walking_ = true;
        repath_ = 0;
        for (int f = 0; f < maxFrames; ++f) {
            eng::Vec3 d = goal - at();
            d.y = 0;
            if (glm::length(d) < radius) break;
            Step();
        }
        walking_ = false;
        for (int f = 0; f < 20; ++f) Step();  // let go and settle
        eng::Vec3 d = goal - at();
        d.y = 0;
        return glm::length(d) < radius + 0.5f;
    }
    // One key press and a few frames after it.
    void Press(std::string_view key, int framesAfter = 4) {
        eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world_);
        for (int f = 0; f < framesAfter; ++f) Step();
    }
    void Wait(int frames) {
        for (int f = 0; f < frames; ++f) Step();
    }

protected:
    void Decide(eng::InputSession& in) override {
        if (!walking_) return Hold(in, {});
        // The path from where the hero stands, every 20 frames.
        if (--repath_ <= 0) {
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at(), goal_, path_);
        }
        Hold(in, Steer(NextCorner(at(), goal_) - at()));
    }

private:
    eng::Vec3 goal_{};
    bool walking_ = false;
    int repath_ = 0;
};

}  // namespace scenario

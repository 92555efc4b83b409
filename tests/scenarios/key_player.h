#pragma once
// What every scripted keyboard player of the base camp shares: one frame of play is a
// decision turned into key presses and releases fed through the world's Input, the
// stick hero walked with WASD relative to the main camera's heading, along a
// navigation path as a player follows what it sees.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "game/control/cameras.h"
#include "game/core/hero.h"
#include "tests/support/fixture.h"

namespace scenario {

// Component T of the scene object `name`, which the scene must have.
template <class T>
T& On(eng::World& world, std::string_view name) {
    eng::GameObject* o = world.Find(name);
    assert(o && o->GetComponent<T>());
    return *o->GetComponent<T>();
}

inline eng::Vec3 PositionOf(eng::World& world, std::string_view name) {
    return world.Find(name)->transform().position();
}

// A scenario that opens one shipped scene and plays it with the hero the scene spawns.
class SceneTest : public test::WorldTest {
protected:
    // Loads `scene`, lets the hero spawn and finds it.
    void Open(const std::string& scene) {
        ASSERT_TRUE(world().LoadScene(scene));
        Frames(2);
        hero = game::FindHero(world());
        ASSERT_NE(hero, nullptr);
    }

    eng::GameObject* hero = nullptr;
};

class KeyPlayer {
public:
    explicit KeyPlayer(eng::World& world) : world_(world) {}
    virtual ~KeyPlayer() = default;

    // One frame of play.
    void Step() {
        eng::InputSession in;
        Decide(in);
        in.Frame();
        eng::InputPlayer(std::move(in)).Run(world_);
        Count();
    }

protected:
    virtual void Decide(eng::InputSession& in) = 0;
    virtual void Count() {}

    // Holds exactly `keys`: presses the new ones, releases the others.
    void Hold(eng::InputSession& in, const std::set<std::string>& keys) {
        for (const std::string& k : held_)
            if (!keys.count(k)) in.KeyUp(k);
        for (const std::string& k : keys)
            if (!held_.count(k)) in.KeyDown(k);
        held_ = keys;
    }

    // The keys that walk in `dir`, relative to the main camera's heading.
    std::set<std::string> Steer(eng::Vec3 dir) const {
        eng::GameObject* cam = world_.FindWithTag("MainCamera");
        eng::Vec3 f = cam ? cam->transform().forward() : eng::Vec3(0, 0, 1);
        f.y = 0;
        if (glm::length(f) < 1e-3f) f = {0, 0, 1};
        f = glm::normalize(f);
        const eng::Vec3 r{f.z, 0, -f.x};
        dir.y = 0;
        if (glm::length(dir) < 1e-3f) return {};
        dir = glm::normalize(dir);
        const float v = glm::dot(dir, f), x = glm::dot(dir, r);
        std::set<std::string> keys;
        if (v > 0.38f) keys.insert("w");
        if (v < -0.38f) keys.insert("s");
        if (x > 0.38f) keys.insert("d");
        if (x < -0.38f) keys.insert("a");
        return keys;
    }

    // The next corner of path_ more than 0.6 m away, else `goal`.
    eng::Vec3 NextCorner(eng::Vec3 at, eng::Vec3 goal) const {
        for (const eng::Vec3& c : path_) {
            eng::Vec3 d = c - at;
            d.y = 0;
            if (glm::length(d) > 0.6f) return c;
        }
        return goal;
    }

    eng::World& world_;
    std::set<std::string> held_;
    std::vector<eng::Vec3> path_;
};

// A player who walks the stick hero to places along the navigation path with WASD,
// presses keys there and waits; between those it stands still.
class PathWalker : public KeyPlayer {
public:
    explicit PathWalker(eng::World& world) : KeyPlayer(world) {}

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    eng::Vec3 at() { return hero()->transform().position(); }

    // Walks until within `radius` of `goal` (true) or out of time (false); then lets go.
    bool WalkTo(eng::Vec3 goal, float radius, int maxFrames = 60 * 40) {
        goal_ = goal;
        walking_ = true;
        repath_ = 0;
        for (int f = 0; f < maxFrames && hero(); ++f) {
            if (Flat(goal - at()) < radius) break;
            Step();
        }
        walking_ = false;
        for (int f = 0; f < 20; ++f) Step();  // let go and settle
        return hero() && Flat(goal - at()) < radius + 0.5f;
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
    static float Flat(eng::Vec3 d) {
        d.y = 0;
        return glm::length(d);
    }

    eng::Vec3 goal_{};
    bool walking_ = false;
    int repath_ = 0;
};

// Steers whatever carries the hero (its feet, or the mount it rides) with WASD in straight
// lines between waypoints, turns the follow camera with the mouse, and presses single keys.
class Pilot : public KeyPlayer {
public:
    explicit Pilot(eng::World& world) : KeyPlayer(world) {}

    // Steers `body` to within `reach` of `goal` (ignoring height) in at most `frames`;
    // true when it got there. Extra keys (such as "space") are held on the way.
    bool Go(eng::GameObject& body, eng::Vec3 goal, float reach, int frames, std::set<std::string> extra = {}) {
        for (int f = 0; f < frames; ++f) {
            if (Flat(goal - body.transform().position()) < reach) {
                keys_.clear();
                Step();
                return true;
            }
            keys_ = Steer(goal - body.transform().position());
            keys_.insert(extra.begin(), extra.end());
            Step();
        }
        keys_.clear();
        Step();
        return false;
    }
    // Holds exactly `keys` for `frames` frames, then lets go.
    void HoldFor(std::set<std::string> keys, int frames) {
        keys_ = std::move(keys);
        for (int f = 0; f < frames; ++f) Step();
        keys_.clear();
        Step();
    }
    void Tap(const std::string& key) { HoldFor({key}, 1); }
    // Moves the mouse sideways until the follow camera looks along `yaw` (degrees).
    void LookAlong(float yaw) {
        const auto* cam = FollowCamera();
        for (int f = 0; f < 240 && cam; ++f) {
            const float off = std::remainder(yaw - cam->x, 360.0f);
            if (std::fabs(off) < 0.5f) break;
            // Half a degree of yaw per pixel; a few pixels a frame, as a hand moves.
            eng::InputSession in;
            Decide(in);
            in.MouseDelta({std::clamp(off * 2, -16.0f, 16.0f), 0}).Frame();
            eng::InputPlayer(std::move(in)).Run(world_);
        }
        Step();
    }

protected:
    void Decide(eng::InputSession& in) override { Hold(in, keys_); }

private:
    static float Flat(eng::Vec3 d) {
        d.y = 0;
        return glm::length(d);
    }
    const game::ARPGcameraC* FollowCamera() const {
        eng::GameObject* cam = world_.FindWithTag("MainCamera");
        return cam ? cam->GetComponent<game::ARPGcameraC>() : nullptr;
    }
    std::set<std::string> keys_;
};

}  // namespace scenario

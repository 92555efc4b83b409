#pragma once
// The developer overlay (F12 or the backquote key): frame time by phase, draw calls,
// object count, the sections the game adds (DevSections), and a tree of objects with
// their components' fields from reflection, editable while paused. Off by default; while shown it takes the mouse
// and keys only when the pointer is over one of its windows.
#include <chrono>
#include <string>

#include "engine/core/system.h"
#include "engine/platform/frame_times.h"

namespace eng {

class World;
class GameObject;
struct FrameStats;

// Times the phases of World::Step by the points where the world calls its systems.
class FrameProfiler : public System {
public:
    using Clock = std::chrono::steady_clock;
    struct Phases {  // milliseconds of the last frame
        double input = 0, physics = 0, update = 0, lateUpdate = 0, interface = 0, endFrame = 0;
        double render = 0, present = 0, total = 0;
    };

    void FrameStart() {
        start_ = Clock::now();
        physicsEnd_ = {};
    }
    void BeginFrame() override { beginFrame_ = Clock::now(); }
    void PhysicsStep(float) override { physicsEnd_ = Clock::now(); }
    void AfterUpdate() override { afterUpdate_ = Clock::now(); }
    void BeginInterface() override { beginInterface_ = Clock::now(); }
    void EndInterface() override { endInterface_ = Clock::now(); }
    void EndFrame() override { endFrame_ = Clock::now(); }
    // Called by the loop once the frame has been drawn and presented.
    void FrameDone(Clock::time_point rendered, Clock::time_point presented);
    const Phases& last() const { return last_; }
    const FrameTimes& frameTimes() const { return frameTimes_; }  // whole frames: step, draw, present
    const FrameTimes& stepTimes() const { return stepTimes_; }    // the world's step alone

private:
    Clock::time_point start_, beginFrame_, physicsEnd_, afterUpdate_, beginInterface_, endInterface_, endFrame_;
    Phases last_;
    FrameTimes frameTimes_, stepTimes_;
};

class DevTools {
public:
    explicit DevTools(World& world) : world_(world) {}
    bool shown = false;
    bool paused = false;  // the main loop stops stepping the world while set

    void Toggle() { shown = !shown; }
    // The object shown in the inspector (null: none).
    void Select(GameObject* obj);
    GameObject* selected() const;
    bool editable() const;  // fields can be changed: paused, or the game's time scale is 0
    // Draws the overlay into the current ImGui frame.
    void Draw(const FrameStats& last, const FrameProfiler* profiler);

private:
    void ObjectNode(GameObject& obj);
    void ComponentFields(void* owner, const struct RecordInfo& fields, int depth);
    World& world_;
    uint64_t selected_ = 0;  // packed handle of the selected object
    std::string error_;
    std::string sectionText_;  // the game's sections, written each time they are drawn
};

}  // namespace eng

#pragma once
// A small model (root, "Arm", "Leg") and clips that put the arm at known places,
// so tests read what the animation did from the parts' transforms.
#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "tests/support/fixture.h"

namespace animtest {

// Each clip moves "Arm" along x; "slide" also keys "Leg".
inline const char* kClips = R"({ "clips": {
  "idle":  { "wrapMode": "Loop", "length": 1,
             "tracks": [ { "path": "Arm", "position": [[0, 5, 0, 0]] } ] },
  "slide": { "length": 1,
             "tracks": [ { "path": "Arm", "position": [[0, 0, 0, 0], [1, 2, 0, 0]] },
                         { "path": "Leg", "position": [[0, 0, 7, 0]] } ] },
  "hurt":  { "length": 0.5, "tracks": [ { "path": "Arm", "position": [[0, -1, 0, 0]] } ] },
  "swing": { "length": 0.5, "tracks": [ { "path": "Arm", "position": [[0, 9, 0, 0]],
                                          "rotation": [[0, 0, 0, 0], [0.5, 0, 90, 0]],
                                          "scale": [[0, 1, 1, 1], [0.5, 3, 1, 1]] } ] },
  "run":   { "wrapMode": "Loop", "length": 1,
             "tracks": [ { "path": "Arm", "position": [[0, 1, 0, 0]] } ] }
} })";

class AnimTest : public test::WorldTest {
protected:
    AnimTest() {
        dt = 1.0f / 64.0f;  // exact in binary: fades and lengths end on a frame
        AddFile("clips/t.json", kClips);
    }

    eng::GameObject& Model(const std::string& components) {
        return Spawn(R"({ "name": "Model", "components": [ )" + components + R"( ],
            "children": [ { "name": "Arm", "transform": { "position": [0, 1, 0] } },
                          { "name": "Leg", "transform": { "position": [0, -1, 0] } } ] })");
    }
    eng::Animation& Legacy() {
        eng::GameObject& m = Model(R"({ "type": "Animation", "fields": {
            "clips": ["clip:t/idle", "clip:t/slide", "clip:t/hurt", "clip:t/swing", "clip:t/run"],
            "playAutomatically": false } })");
        model = &m;
        return *m.GetComponent<eng::Animation>();
    }
    float ArmX() { return model->transform().Find("Arm")->localPosition().x; }
    eng::Vec3 Leg() { return model->transform().Find("Leg")->localPosition(); }
    void Run(float seconds) { Frames(int(std::lround(seconds * 64)), dt); }
    // Log lines containing `text` (the object's name may carry "(Clone)").
    int LogLines(std::string_view text) {
        int n = 0;
        for (auto& line : world().log.lines()) n += line.text.find(text) != std::string::npos;
        return n;
    }

    eng::GameObject* model = nullptr;
};

}  // namespace animtest

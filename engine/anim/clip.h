#pragma once
// Animation clips: keyed tracks of local position, rotation and scale for named
// parts of a model.
//
// Data: content/clips/<file>.json holds several clips; "clip:hero/attack1" is the
// clip "attack1" of content/clips/hero.json (files may sit in sub-folders:
// "clip:monsters/slime/idle" is "idle" of clips/monsters/slime.json).
//   { "clips": { "attack1": {
//       "length": 0.5,              // seconds; default: the last key's time
//       "wrapMode": "Once",         // Default, Once, Loop, PingPong, ClampForever
//       "tracks": [ { "path": "Body/ArmR",           // part below the animated object; "" is the object
//                     "position": [[t, x, y, z], ...],   // metres, local
//                     "rotation": [[t, x, y, z], ...],   // Euler degrees, local
//                     "scale":    [[t, x, y, z], ...] } ] } } }
// Key times are seconds, rising strictly within a channel. Between keys values
// are interpolated linearly (rotations along the shorter arc); outside them the
// end keys hold.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace eng {

// What a clip does when its time passes its length. Default defers to the
// Animation component's wrapMode, and plays once when that is Default too.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

inline std::array<EnumEntry<WrapMode>, 5> EnumEntries(WrapMode) {
    return {{{"Default", WrapMode::Default},
             {"Once", WrapMode::Once},
             {"Loop", WrapMode::Loop},
             {"PingPong", WrapMode::PingPong},
             {"ClampForever", WrapMode::ClampForever}}};
}

struct Vec3Key {
    float time;
    Vec3 value;
};
struct QuatKey {
    float time;
    Quat value;
};

struct ClipTrack {
    std::string path;  // of the part below the animated object; "" is the object itself
    std::vector<Vec3Key> position;
    std::vector<QuatKey> rotation;
    std::vector<Vec3Key> scale;
};

class AnimationClip : public Asset {
public:
    static constexpr const char* kKind = "clip";

    float length = 0;  // seconds, > 0
    WrapMode wrapMode = WrapMode::Default;
    std::vector<ClipTrack> tracks;

    // Values at `time` seconds; a channel must have keys.
    static Vec3 Sample(const std::vector<Vec3Key>& keys, float time);
    static Quat Sample(const std::vector<QuatKey>& keys, float time);
};

// Parses a clip file (the JSON above). Clips are named "<prefix>/<key>".
// Fails through ctx, naming the JSON path, on any unknown key or bad value.
std::vector<std::unique_ptr<AnimationClip>> ParseClipFile(const Json& file, std::string_view prefix,
                                                          LoadContext& ctx);

}  // namespace eng

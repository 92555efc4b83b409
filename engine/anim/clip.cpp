/*
 * Turns clip JSON into AnimationClip objects and reads values back out of their keys.
 * ParseClipFile walks the named clips, ParseClip builds one clip from its tracks, and ParseKeys
 * checks and converts one channel. The parser lets through only key lists that are non-empty and
 * strictly rising in time, and both Sample functions depend on that. Nested Scopes build up the
 * JSON path for errors, and the lines after a check rely on Fail not returning.
 */
#include "engine/anim/clip.h"

#include <algorithm>

#include "engine/anim/parse.h"

namespace eng {

namespace {

// Index of the first key after `time` (keys sorted by time).
template <class K>
size_t UpperKey(const std::vector<K>& keys, float time) {
    // A key exactly at `time` counts as passed: with keys at 0, 0.2 and 0.5, time 0.2 gives 2, and
    // time 0.5 gives 3, the size.
    return size_t(std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; }) -
                  keys.begin());
}

template <class K, class V>
std::vector<K> ParseKeys(const Json& j, LoadContext& ctx, V (*convert)(float, float, float)) {
    using namespace anim_parse;
    if (!j.is_array() || j.empty()) ctx.Fail("expected an array of keys [time, x, y, z]");
    std::vector<K> keys;
    keys.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        LoadContext::Scope s(ctx, i);
        const Json& k = j[i];
        if (!k.is_array() || k.size() != 4) ctx.Fail("expected a key [time, x, y, z]");
        float v[4];
        for (size_t n = 0; n < 4; ++n) {
            LoadContext::Scope sn(ctx, n);
            v[n] = Number(k[n], ctx);
        }
        if (v[0] < 0) ctx.Fail("a key time is not negative");
        // Equal times are refused too, because Sample divides by the gap between neighbouring
        // keys. The first key may lie later than 0.
        if (!keys.empty() && v[0] <= keys.back().time) ctx.Fail("key times must rise");
        keys.push_back({v[0], convert(v[1], v[2], v[3])});
    }
    return keys;
}

Vec3 ToVec3(float x, float y, float z) { return {x, y, z}; }
Quat ToQuat(float x, float y, float z) { return Euler(x, y, z); }

std::unique_ptr<AnimationClip> ParseClip(const Json& j, LoadContext& ctx) {
    using namespace anim_parse;
    CheckKeys(j, {"length", "wrapMode", "tracks"}, ctx);
    auto clip = std::make_unique<AnimationClip>();
    if (j.contains("wrapMode")) {
        LoadContext::Scope s(ctx, "wrapMode");
        clip->wrapMode = EnumByName<WrapMode>(j["wrapMode"], ctx);
    }
    float lastKey = 0;
    {
        LoadContext::Scope s(ctx, "tracks");
        if (!j.contains("tracks") || !j["tracks"].is_array()) ctx.Fail("a clip needs an array of tracks");
        const Json& tracks = j["tracks"];
        for (size_t i = 0; i < tracks.size(); ++i) {
            LoadContext::Scope st(ctx, i);
            const Json& t = tracks[i];
            CheckKeys(t, {"path", "position", "rotation", "scale"}, ctx);
            ClipTrack track;
            if (t.contains("path")) {
                LoadContext::Scope sp(ctx, "path");
                track.path = Text(t["path"], ctx);
            }
            // A missing path leaves track.path empty, so two tracks without one clash here as
            // well.
            for (auto& other : clip->tracks)
                if (other.path == track.path) ctx.Fail("two tracks for the part \"" + track.path + "\"");
            if (t.contains("position")) {
                LoadContext::Scope sc(ctx, "position");
                track.position = ParseKeys<Vec3Key>(t["position"], ctx, ToVec3);
                lastKey = std::max(lastKey, track.position.back().time);
            }
            if (t.contains("rotation")) {
                LoadContext::Scope sc(ctx, "rotation");
                track.rotation = ParseKeys<QuatKey>(t["rotation"], ctx, ToQuat);
                lastKey = std::max(lastKey, track.rotation.back().time);
            }
            if (t.contains("scale")) {
                LoadContext::Scope sc(ctx, "scale");
                track.scale = ParseKeys<Vec3Key>(t["scale"], ctx, ToVec3);
                lastKey = std::max(lastKey, track.scale.back().time);
            }
            // One channel is enough. The others stay empty vectors, which Sample cannot take, so
            // code that plays a track must test each channel first.
            if (track.position.empty() && track.rotation.empty() && track.scale.empty())
                ctx.Fail("a track needs position, rotation or scale keys");
            clip->tracks.push_back(std::move(track));
        }
    }
    // The last key over all channels sets the default; a given length replaces it and may be
    // shorter or longer than the keys.
    clip->length = lastKey;
    if (j.contains("length")) {
        LoadContext::Scope s(ctx, "length");
        clip->length = Number(j["length"], ctx);
    }
    // The negated test also catches NaN. An empty tracks array, or keys only at time 0, gets past
    // here only with an explicit length.
    if (!(clip->length > 0)) ctx.Fail("a clip's length must be above 0 seconds");
    return clip;
}

}  // namespace

Vec3 AnimationClip::Sample(const std::vector<Vec3Key>& keys, float time) {
    size_t i = UpperKey(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const Vec3Key& a = keys[i - 1];
    const Vec3Key& b = keys[i];
    // The gap is above 0 for parsed keys. Between keys at 0.2 and 0.6, time 0.3 gives f = 0.25, a
    // quarter of the way to b.
    float f = (time - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * f;
}

Quat AnimationClip::Sample(const std::vector<QuatKey>& keys, float time) {
    size_t i = UpperKey(keys, time);
    if (i == 0) return keys.front().value;
    if (i == keys.size()) return keys.back().value;
    const QuatKey& a = keys[i - 1];
    const QuatKey& b = keys[i];
    // Normalized lerp along the shorter arc: the cost of slerp's trigonometry is
    // not worth its even speed between keys this close.
    float f = (time - a.time) / (b.time - a.time);
    // q and -q are the same rotation, so flipping b when the dot product is negative changes only
    // the direction of travel.
    Quat to = glm::dot(a.value, b.value) < 0 ? -b.value : b.value;
    // The mix is shorter than a unit quaternion (about 0.92 halfway between rotations 90 degrees
    // apart), hence the normalize.
    return glm::normalize(a.value * (1 - f) + to * f);
}

std::vector<std::unique_ptr<AnimationClip>> ParseClipFile(const Json& file, std::string_view prefix,
                                                          LoadContext& ctx) {
    using namespace anim_parse;
    CheckKeys(file, {"clips"}, ctx);
    LoadContext::Scope s(ctx, "clips");
    if (!file.contains("clips") || !file["clips"].is_object() || file["clips"].empty())
        ctx.Fail("a clip file holds an object of clips by name");
    std::vector<std::unique_ptr<AnimationClip>> out;
    for (auto& [key, value] : file["clips"].items()) {
        LoadContext::Scope sc(ctx, key);
        // The prefix may hold slashes for sub-folders, so the last slash in a full name must be
        // the one before the key.
        if (key.empty() || key.find('/') != std::string::npos) ctx.Fail("a clip name is one word without '/'");
        auto clip = ParseClip(value, ctx);
        clip->name = std::string(prefix) + "/" + key;
        out.push_back(std::move(clip));
    }
    return out;
}

}  // namespace eng

/*
 * Turns a frame's weighted clip samples into local transforms. Bind resolves a clip's track paths
 * to target entries and returns an index; Add queues samples under that index; Apply sorts them,
 * sums them layer by layer and writes the result to the parts. Clips that animate the same path
 * share one target, which is where they blend. The queue outlives Apply, so a frame has to open
 * with Begin or the previous samples count again.
 */
#include "engine/anim/rig.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace eng {

// Looks the path up among the known targets first, so the rest pose is taken once: a clip bound
// later to the same part does not mistake an animated pose for rest. Missing parts get no entry,
// so another clip naming the same path logs its own warning.
int Rig::TargetFor(const std::string& path, Transform& root, Log& log, const AnimationClip& clip) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].path == path) return int(i);
    Transform* t = path.empty() ? &root : root.Find(path);
    if (!t) {
        log.Warning("Animation: clip \"" + clip.name + "\" animates \"" + path + "\", which \"" +
                    root.gameObject().name + "\" does not have");
        return -1;
    }
    Target target{};
    target.path = path;
    target.object = Ref<GameObject>(t->gameObject());
    target.restPosition = t->localPosition();
    target.restRotation = t->localRotation();
    target.restScale = t->localScale();
    targets_.push_back(std::move(target));
    return int(targets_.size() - 1);
}

// Recognises a clip by its address, so the clip has to stay alive and in place while the rig uses
// it. For a clip already bound, `root` is not looked at again.
int Rig::Bind(const AnimationClip& clip, Transform& root, Log& log) {
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (bindings_[i].clip == &clip) return int(i);
    Binding b{&clip, {}};
    b.targets.reserve(clip.tracks.size());
    // Missing parts are stored as -1 rather than left out, because index k here must match
    // clip.tracks[k].
    for (const ClipTrack& track : clip.tracks) b.targets.push_back(TargetFor(track.path, root, log, clip));
    bindings_.push_back(std::move(b));
    return int(bindings_.size() - 1);
}

void Rig::Add(int binding, float time, float weight, int priority) {
    // Written as !(weight > 0) so that a NaN weight is dropped along with zero and negative ones.
    if (binding < 0 || !(weight > 0)) return;
    contributions_.push_back({binding, time, weight, priority});
}

void Rig::Accumulate(const Contribution& c) {
    const Binding& b = bindings_[size_t(c.binding)];
    for (size_t k = 0; k < b.targets.size(); ++k) {
        if (b.targets[k] < 0) continue;
        Target& t = targets_[size_t(b.targets[k])];
        const ClipTrack& track = b.clip->tracks[k];
        auto share = [&](Channel ch) {
            float sum = t.layerSum[ch];
            // Two weights of 0.75 with 1 remaining sum to 1.5, so each counts as 0.75 * 1 / 1.5 =
            // 0.5. A sum that fits is used unscaled.
            return sum > t.remaining[ch] ? c.weight * t.remaining[ch] / sum : c.weight;
        };
        if (!track.position.empty()) {
            t.position += AnimationClip::Sample(track.position, c.time) * share(kPos);
            t.touched = true;
        }
        if (!track.rotation.empty()) {
            Quat q = AnimationClip::Sample(track.rotation, c.time);
            // q and -q are the same rotation, but opposite signs would cancel in the sum. The rest
            // rotation is the common reference for the sign.
            if (glm::dot(q, t.restRotation) < 0) q = -q;  // blend along the short way
            t.rotation += Vec4(q.x, q.y, q.z, q.w) * share(kRot);
            t.touched = true;
        }
        if (!track.scale.empty()) {
            t.scale += AnimationClip::Sample(track.scale, c.time) * share(kScale);
            t.touched = true;
        }
    }
}

void Rig::Apply() {
    // With nothing queued the parts keep their current pose; they do not return to rest.
    if (contributions_.empty()) return;
    // Highest priority first, in the order added within one priority. Insertion
    // sort: the list is short and std::stable_sort may allocate.
    for (size_t i = 1; i < contributions_.size(); ++i) {
        Contribution c = contributions_[i];
        size_t j = i;
        for (; j > 0 && contributions_[j - 1].priority < c.priority; --j) contributions_[j] = contributions_[j - 1];
        contributions_[j] = c;
    }
    for (Target& t : targets_) {
        for (int ch = 0; ch < kChannels; ++ch) {
            t.remaining[ch] = 1;
            t.layerSum[ch] = 0;
        }
        t.position = Vec3(0);
        t.rotation = Vec4(0);
        t.scale = Vec3(0);
        t.touched = false;
    }
    auto forEachChannel = [this](const Contribution& c, auto&& fn) {
        const Binding& b = bindings_[size_t(c.binding)];
        for (size_t k = 0; k < b.targets.size(); ++k) {
            if (b.targets[k] < 0) continue;
            Target& t = targets_[size_t(b.targets[k])];
            const ClipTrack& track = b.clip->tracks[k];
            if (!track.position.empty()) fn(t, kPos);
            if (!track.rotation.empty()) fn(t, kRot);
            if (!track.scale.empty()) fn(t, kScale);
        }
    };
    // Each priority group takes three passes. The sums must be complete before Accumulate divides
    // by them, and `remaining` must not change until the whole group has been added.
    for (size_t begin = 0; begin < contributions_.size();) {
        size_t end = begin;
        while (end < contributions_.size() && contributions_[end].priority == contributions_[begin].priority) ++end;
        for (size_t i = begin; i < end; ++i)
            forEachChannel(contributions_[i], [w = contributions_[i].weight](Target& t, Channel ch) {
                t.layerSum[ch] += w;
            });
        for (size_t i = begin; i < end; ++i) Accumulate(contributions_[i]);
        // This priority's weight is spent; the first visit of each channel settles it.
        for (size_t i = begin; i < end; ++i)
            forEachChannel(contributions_[i], [](Target& t, Channel ch) {
                // The min keeps `remaining` from going below zero. Zeroing the sum makes further
                // visits in this group subtract nothing and gives the next priority a fresh start.
                t.remaining[ch] -= std::min(t.layerSum[ch], t.remaining[ch]);
                t.layerSum[ch] = 0;
            });
        begin = end;
    }
    for (Target& t : targets_) {
        if (!t.touched) continue;
        GameObject* obj = t.object.get();
        if (!obj) continue;
        Transform& tr = obj->transform();
        // Channels of this part that no clip animates this frame keep their value.
        if (t.remaining[kPos] < 1) tr.SetLocalPosition(t.position + t.restPosition * t.remaining[kPos]);
        if (t.remaining[kRot] < 1) {
            Vec4 r = t.rotation + Vec4(t.restRotation.x, t.restRotation.y, t.restRotation.z, t.restRotation.w) *
                                      t.remaining[kRot];
            // A weighted sum of quaternions is not of unit length, so it is normalised; a sum
            // close to zero has no usable direction and falls back to rest.
            float len = glm::length(r);
            tr.SetLocalRotation(len > 1e-6f ? Quat(r.w / len, r.x / len, r.y / len, r.z / len) : t.restRotation);
        }
        if (t.remaining[kScale] < 1) tr.SetLocalScale(t.scale + t.restScale * t.remaining[kScale]);
    }
}

}  // namespace eng

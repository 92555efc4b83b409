/*
 * Folds a world into one 64-bit value by xor and multiply over bytes, walking objects in list
 * order, each object's components in turn, and last the random state and frame count. Each step
 * depends on the one before, so the order of the walk counts as much as the contents.
 */
#include "engine/core/hash.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"

namespace eng {

namespace {
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void Text(const std::string& s) { Bytes(s.data(), s.size()); }
    template <class T>
    void Value(const T& v) {
        // Hashes the bytes as they lie in memory, so padding inside T would feed unspecified
        // values into the result.
        Bytes(&v, sizeof v);
    }
};
}  // namespace

uint64_t HashWorld(const World& world) {
    Fnv f;
    for (const GameObject* o : world.objects()) {
        f.Text(o->name);
        f.Value(o->activeSelf());
        const Transform& t = o->transform();
        Vec3 p = t.localPosition();
        Quat q = t.localRotation();
        f.Value(p);
        f.Value(q);
        for (auto& c : o->components()) {
            f.Text(c->type().name);
            Json fields;
            c->type().fields.Save(c->type().self(c.get()), fields);
            f.Text(fields.dump());
        }
    }
    uint64_t r = world.random.State();
    f.Value(r);
    f.Value(world.time.frameCount);
    return f.h;
}

}  // namespace eng

#pragma once
// Meshes: indexed triangle lists. "mesh:Cube", "mesh:Sphere", "mesh:Capsule",
// "mesh:Cylinder", "mesh:Cone", "mesh:Plane" and "mesh:Quad" are built in; any other
// name loads content/models/<name>.json (format in content/README.md).
// Front faces wind clockwise seen from outside (cross(b - a, c - a) points out).
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"

namespace eng {

class LoadContext;

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh : public Asset {
public:
    static constexpr const char* kKind = "mesh";
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};

    void RecalculateBounds();
    size_t triangleCount() const { return indices.size() / 3; }
};

// Sizes: Cube 1 m; Sphere diameter 1 m; Capsule and Cylinder 2 m high, 1 m across;
// Cone 1 m high, 1 m across at the base (y = 0); Plane 10 x 10 m facing up; Quad
// 1 x 1 m facing -Z (toward a camera that looks along +Z). Null for another name.
std::unique_ptr<Mesh> MakePrimitiveMesh(std::string_view name);

// A mesh from its JSON description; fails through ctx on bad data.
std::unique_ptr<Mesh> LoadMeshJson(std::string_view name, std::string_view text, LoadContext& ctx);

}  // namespace eng

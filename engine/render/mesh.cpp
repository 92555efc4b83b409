/*
 * Makes meshes in two ways: built-in shapes generated from a name, and models parsed from JSON
 * text. The shapes go through Builder, which appends vertices and indices to one mesh; Lathe
 * sweeps a profile of rings around Y for the round ones and Cap closes their open ends. JSON
 * models are checked piece by piece and then expanded into separate vertices per triangle. Both
 * ways finish by computing the bounds, which must come after the last vertex is added.
 */
#include "engine/render/mesh.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/loader.h"
#include "engine/core/reflect.h"

namespace eng {

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a real vertex instead of zero keeps the origin out of the box when the mesh
    // lies away from it.
    boundsMin = boundsMax = vertices[0].position;
    for (const Vertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

namespace {

// Builds meshes; triangles are oriented from their vertices' normals, so the
// builders below need not track winding by hand.
struct Builder {
    Mesh& m;
    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        m.vertices.push_back({p, n, uv});
        return uint32_t(m.vertices.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        const Vertex &va = m.vertices[a], &vb = m.vertices[b], &vc = m.vertices[c];
        Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // A negative dot product means the winding faces against the normals. With corners
        // (0,0,0), (1,0,0), (0,1,0) the cross product is (0,0,1); if all three normals are
        // (0,0,-1) the dot is -3, so b and c trade places.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {  // a b c d around the quad
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // One flat face from four corners in order around it.
    void Face(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
        uint32_t i = Add(a, n, {0, 0}), j = Add(b, n, {1, 0}), k = Add(c, n, {1, 1}), l = Add(d, n, {0, 1});
        QuadIdx(i, j, k, l);
    }
};

void Cube(Builder& b) {
    const float h = 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            // u and v are half-edges along the other two axes. For axis 0 and s = 1, n is (1,0,0),
            // the face centre is (0.5,0,0) and the first corner is (0.5,-0.5,-0.5). For s = -1 the
            // same corner order winds the other way, which Tri corrects.
            Vec3 n(0), u(0), v(0);
            n[axis] = s;
            u[(axis + 1) % 3] = h;
            v[(axis + 2) % 3] = h;
            Vec3 c = n * h;
            b.Face(c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    }
}

// A surface of revolution about Y from a profile of (radius, height, normal) rings.
struct Ring {
    float radius, y;
    Vec2 normal;  // (outward, up) in the profile plane
};
// Needs at least two rings, because the v coordinate divides by the ring count less one.
void Lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
    uint32_t base = uint32_t(b.m.vertices.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        // Runs one step past the full turn: the seam has two vertices at the same place, one with
        // u = 0 and one with u = 1, so the texture does not run backwards across the last segment.
        // 24 segments give 25 vertices per ring.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            Vec3 dir(std::sin(a), 0, std::cos(a));
            Vec3 n = glm::normalize(dir * rings[r].normal.x + Vec3(0, rings[r].normal.y, 0));
            b.Add(dir * rings[r].radius + Vec3(0, rings[r].y, 0), n,
                  {float(s) / float(segments), float(r) / float(rings.size() - 1)});
        }
    }
    uint32_t stride = uint32_t(segments + 1);
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            // With base 0 and 24 segments the stride is 25, so ring 1, segment 2 starts at vertex
            // 27, and the vertex diagonally across on the next ring is 53.
            uint32_t i = base + uint32_t(r) * stride + uint32_t(s);
            // A ring of zero radius is a single point, so the triangle with two corners on it
            // would have no area and is left out. The small threshold is needed because the sine
            // of kPi is not exactly zero in floats.
            bool degenerate0 = rings[r].radius < 1e-6f, degenerate1 = rings[r + 1].radius < 1e-6f;
            if (!degenerate0) b.Tri(i, i + 1, i + stride + 1);
            if (!degenerate1) b.Tri(i, i + stride + 1, i + stride);
        }
    }
}
// The rim gets its own vertices with a vertical normal, separate from those of the side, so the
// edge stays sharp under lighting. `up` is 1 for a top and -1 for a bottom.
void Cap(Builder& b, float radius, float y, float up, int segments) {
    Vec3 n(0, up, 0);
    uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    uint32_t first = uint32_t(b.m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, n,
              {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
}
std::vector<Ring> SphereRings(float radius, float centreY, int stacks, float fromAngle, float toAngle) {
    std::vector<Ring> rings;
    for (int i = 0; i <= stacks; ++i) {
        // Angle 0 is the bottom pole, kPi / 2 the equator and kPi the top. For radius 0.5 around
        // height 0 these give heights -0.5, 0 and 0.5, with ring radii 0, 0.5 and 0.
        float t = fromAngle + (toAngle - fromAngle) * float(i) / float(stacks);  // angle from -Y
        float c = -std::cos(t), s = std::sin(t);
        rings.push_back({radius * s, centreY + radius * c, {s, c}});
    }
    return rings;
}

}  // namespace

// Returns null for a name that is no built-in shape; LoadMesh relies on that to go on to a model
// file.
std::unique_ptr<Mesh> MakePrimitiveMesh(std::string_view name) {
    auto m = std::make_unique<Mesh>();
    Builder b{*m};
    const int seg = 24;
    if (name == "Cube") {
        Cube(b);
    } else if (name == "Sphere") {
        Lathe(b, SphereRings(0.5f, 0, 16, 0, kPi), seg);
    } else if (name == "Cylinder") {
        Lathe(b, {{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, seg);
        Cap(b, 0.5f, -1, -1, seg);
        Cap(b, 0.5f, 1, 1, seg);
    } else if (name == "Capsule") {
        // Two half spheres centred at -0.5 and 0.5. Both equator rings are kept, and Lathe joins
        // them into the straight side, giving a total height of 2.
        std::vector<Ring> rings = SphereRings(0.5f, -0.5f, 8, 0, kPi / 2);
        for (Ring r : SphereRings(0.5f, 0.5f, 8, kPi / 2, kPi)) rings.push_back(r);
        Lathe(b, rings, seg);
    } else if (name == "Cone") {
        // The normal must stand square to the side, which goes in 0.5 while rising 1. This gives
        // about (0.894, 0.447), whose dot product with (-0.5, 1) is zero.
        float slope = std::atan2(0.5f, 1.0f);
        Vec2 n(std::cos(slope), std::sin(slope));
        Lathe(b, {{0.5f, 0, n}, {0.0f, 1, n}}, seg);
        Cap(b, 0.5f, 0, -1, seg);
    } else if (name == "Plane") {
        // 10 x 10 cells need 11 x 11 = 121 vertices, spanning -5 to 5 on X and Z.
        const int cells = 10;
        uint32_t base = uint32_t(m->vertices.size());
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                b.Add({float(x) - 5, 0, float(z) - 5}, vec3::up, {float(x) / cells, float(z) / cells});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                uint32_t i = base + uint32_t(z * (cells + 1) + x);
                b.QuadIdx(i, i + 1, i + cells + 2, i + cells + 1);
            }
    } else if (name == "Quad") {
        b.Face({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, vec3::back);
    } else {
        return nullptr;
    }
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> LoadMeshJson(std::string_view name, std::string_view text, LoadContext& ctx) {
    Json j = ParseJson(text, ctx);
    if (!j.is_object()) ctx.Fail("expected an object with \"positions\" and \"triangles\"");
    // Unknown keys are refused so that a misspelt "uvs" is reported instead of quietly dropping
    // the texture coordinates.
    for (auto& [key, value] : j.items())
        if (key != "positions" && key != "triangles" && key != "uvs") {
            LoadContext::Scope s(ctx, key);
            ctx.Fail("unknown key");
        }
    auto readVec = [&](const Json& v, int n) {
        if (!v.is_array() || int(v.size()) != n) ctx.Fail("expected " + std::to_string(n) + " numbers");
        Vec3 out(0);
        for (int i = 0; i < n; ++i) {
            if (!v[size_t(i)].is_number()) ctx.Fail("expected a number");
            out[i] = v[size_t(i)].get<float>();
        }
        return out;
    };
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    {
        LoadContext::Scope s(ctx, "positions");
        if (!j.contains("positions") || !j["positions"].is_array()) ctx.Fail("expected an array of [x, y, z]");
        for (size_t i = 0; i < j["positions"].size(); ++i) {
            LoadContext::Scope e(ctx, i);
            positions.push_back(readVec(j["positions"][i], 3));
        }
    }
    if (j.contains("uvs")) {
        LoadContext::Scope s(ctx, "uvs");
        if (!j["uvs"].is_array() || j["uvs"].size() != positions.size()) ctx.Fail("expected one [u, v] per position");
        for (size_t i = 0; i < j["uvs"].size(); ++i) {
            LoadContext::Scope e(ctx, i);
            Vec3 v = readVec(j["uvs"][i], 2);
            uvs.push_back({v.x, v.y});
        }
    }
    LoadContext::Scope s(ctx, "triangles");
    if (!j.contains("triangles") || !j["triangles"].is_array() || j["triangles"].size() % 3 != 0)
        ctx.Fail("expected an array of vertex indices, three per triangle");
    // Flat shading: every triangle gets its own vertices and its face normal.
    auto m = std::make_unique<Mesh>();
    const Json& tris = j["triangles"];
    for (size_t t = 0; t < tris.size(); t += 3) {
        uint32_t idx[3];
        for (size_t k = 0; k < 3; ++k) {
            LoadContext::Scope e(ctx, t + k);
            const Json& v = tris[t + k];
            // The range is checked in 64 bits before narrowing, so a negative or huge index cannot
            // wrap round into a valid one.
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() >= int64_t(positions.size()))
                ctx.Fail("expected an index below " + std::to_string(positions.size()));
            idx[k] = uint32_t(v.get<int64_t>());
        }
        Vec3 a = positions[idx[0]], b = positions[idx[1]], c = positions[idx[2]];
        // The order of the three indices decides which way the face points, so reversing it in the
        // data flips the lighting.
        Vec3 n = Normalized(glm::cross(b - a, c - a));
        for (uint32_t k : idx) {
            m->vertices.push_back({positions[k], n, uvs.empty() ? Vec2(0) : uvs[k]});
            // Shared corners are copied, so the indices simply count up: a cube of 8 positions and
            // 12 triangles becomes 36 vertices.
            m->indices.push_back(uint32_t(m->vertices.size() - 1));
        }
    }
    m->name = std::string(name);
    m->RecalculateBounds();
    return m;
}

}  // namespace eng

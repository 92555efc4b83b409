/*
 * Draws the world's cameras with OpenGL, on desktop GL or GL ES. Render first fills one shadow map
 * from the main light, then for each camera clears its viewport, collects the visible meshes and
 * draws them. Both passes use the same pair: Collect culls, sorts and uploads per-instance data,
 * and DrawRuns turns the sorted list into instanced draws. They share the items, order and
 * instanceData buffers, so a Collect must be followed by its DrawRuns before the next one. Meshes
 * and textures are uploaded on first use and kept until the renderer is destroyed, which needs the
 * GL context current.
 */
#include "engine/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace eng {

// GLSL wants the version directive ahead of any other code, so it is prepended here and the body
// must not bring its own. The same body then serves both GL flavours.
std::string ShaderSource(std::string_view body, bool gles) {
    std::string s = gles ? "#version 300 es\n" : "#version 330 core\n";
    s += body;
    return s;
}

namespace {

// Length of the light arrays sent to the lit shader; Render ignores lights past it.
constexpr int kMaxLights = 8;
constexpr int kShadowSize = 2048;
constexpr float kShadowDistance = 45;  // metres in front of the camera that get shadows
// 16 floats of matrix plus 4 of colour, 80 bytes an instance. Collect and PointInstances both
// depend on this layout.
constexpr int kInstanceFloats = 20;    // model matrix and tint

// Returns a compiled shader that the caller must delete, or throws with the driver's log after
// deleting it. The log is cut to fit the buffer.
GLuint Compile(GLenum kind, const std::string& src, const std::string& name) {
    GLuint s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error("shader " + name + " does not compile: " + log);
    }
    return s;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// One renderer that passed culling. The mesh and material pointers are borrowed, and the list is
// rebuilt for every pass.
struct Item {
    const Mesh* mesh;
    const Material* material;
    Mat4 model;
    Color tint;
    float distance;
    bool receiveShadows;
};

// A point p is on the inner side when dot(n, p) + d is at least 0. With n at unit length that
// value is a distance.
struct Plane {
    Vec3 n;
    float d;
};

// Reads the six planes straight from the matrix. A visible point satisfies -w <= x <= w, so row 3
// plus row 0 is the left plane and row 3 minus row 0 the right; y and z work alike. This needs
// clip depth from -1 to 1, as the projections here produce.
void FrustumPlanes(const Mat4& m, Plane out[6]) {
    // glm indexes by column first, so a row is gathered across the four columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Dividing by the normal's length makes d a true distance, which SphereVisible compares
        // with a radius.
        float len = glm::length(Vec3(p[i]));
        out[i] = {Vec3(p[i]) / len, p[i].w / len};
    }
}

// Errs on the side of drawing: a sphere is rejected when it lies wholly behind one plane, so one
// just outside a corner may still pass.
bool SphereVisible(const Plane planes[6], Vec3 c, float r) {
    for (int i = 0; i < 6; ++i)
        if (glm::dot(planes[i].n, c) + planes[i].d < -r) return false;
    return true;
}

}  // namespace

struct GlRenderer::Impl {
    World& world;
    bool gles = false;

    // Uniform locations are looked up once in Init. A name the shader does not use gives -1, which
    // the glUniform calls ignore.
    struct LitProgram {
        GLuint id = 0;
        GLint viewProj, lightViewProj, texScale, texture, shadowMap, color, emission, unlit, cameraPos, ambient,
            lightCount, lightPos, lightColor, shadow, fog, fogColor;
    } lit;
    struct ShadowProgram {
        GLuint id = 0;
        GLint lightViewProj;
    } shadow;
    struct SkyProgram {
        GLuint id = 0;
        GLint invViewProj, top, horizon, ground;
    } sky;

    // Keyed by address and filled on first use. Entries stay until the renderer goes, so a mesh's
    // arrays are read for upload just once.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GLuint> textures;
    // Bound when a material has no texture, so the lit shader has something to sample in every
    // case.
    GLuint white = 0;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;  // bytes
    GLuint shadowFbo = 0, shadowTex = 0;
    // The core profile refuses to draw without a vertex array bound, even when no attributes are
    // read; the sky uses this one.
    GLuint emptyVao = 0;
    Material defaultMaterial;

    std::vector<Camera*> cameras;
    std::vector<Item> items;
    // Indices into items in draw order. Sorting these is cheaper than moving whole items with
    // their matrices.
    std::vector<uint32_t> order;
    std::vector<float> instanceData;

    explicit Impl(World& w) : world(w) {}

    // Builds a program from the .vert and .frag files of that name, read through the world's
    // files. It depends on gles being set already, and throws when a file is missing or a stage
    // fails.
    GLuint Program(std::string_view name) {
        auto read = [&](const std::string& path) {
            auto text = world.files().Read(path);
            if (!text) throw std::runtime_error("missing shader file " + path);
            return ShaderSource(*text, gles);
        };
        std::string base = "shaders/" + std::string(name);
        GLuint vs = Compile(GL_VERTEX_SHADER, read(base + ".vert"), base + ".vert");
        GLuint fs = Compile(GL_FRAGMENT_SHADER, read(base + ".frag"), base + ".frag");
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        // The shaders stay alive while attached, so deleting them here just ties their lifetime to
        // the program's.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[4096];
            glGetProgramInfoLog(p, sizeof log, nullptr, log);
            glDeleteProgram(p);
            throw std::runtime_error("shader program " + base + " does not link: " + log);
        }
        return p;
    }

    void Init() {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // Settled before the first Program call, because it selects the version line. ES contexts
        // name themselves in this string.
        gles = version && std::strstr(version, "OpenGL ES") != nullptr;

        lit.id = Program("lit");
        auto u = [&](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
        lit.viewProj = u(lit.id, "u_viewProj");
        lit.lightViewProj = u(lit.id, "u_lightViewProj");
        lit.texScale = u(lit.id, "u_texScale");
        lit.texture = u(lit.id, "u_texture");
        lit.shadowMap = u(lit.id, "u_shadowMap");
        lit.color = u(lit.id, "u_color");
        lit.emission = u(lit.id, "u_emission");
        lit.unlit = u(lit.id, "u_unlit");
        lit.cameraPos = u(lit.id, "u_cameraPos");
        lit.ambient = u(lit.id, "u_ambient");
        lit.lightCount = u(lit.id, "u_lightCount");
        lit.lightPos = u(lit.id, "u_lightPos");
        lit.lightColor = u(lit.id, "u_lightColor");
        lit.shadow = u(lit.id, "u_shadow");
        lit.fog = u(lit.id, "u_fog");
        lit.fogColor = u(lit.id, "u_fogColor");
        shadow.id = Program("shadow");
        shadow.lightViewProj = u(shadow.id, "u_lightViewProj");
        sky.id = Program("sky");
        sky.invViewProj = u(sky.id, "u_invViewProj");
        sky.top = u(sky.id, "u_top");
        sky.horizon = u(sky.id, "u_horizon");
        sky.ground = u(sky.id, "u_ground");

        const uint8_t px[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        // The texture has no mipmaps, and the default minifying filter would need them to make it
        // complete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        glGenBuffers(1, &instanceBuffer);
        glGenVertexArrays(1, &emptyVao);

        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes lookups return the result of a depth comparison instead of the depth itself.
        // Together with linear filtering this can soften shadow edges.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        // The shadow framebuffer has no colour attachment, so drawing and reading colour are
        // switched off for it; without that, desktop GL may call it incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    ~Impl() {
        for (auto& [m, g] : meshes) {
            glDeleteVertexArrays(1, &g.vao);
            glDeleteBuffers(1, &g.vbo);
            glDeleteBuffers(1, &g.ibo);
        }
        for (auto& [t, id] : textures) glDeleteTextures(1, &id);
        glDeleteTextures(1, &white);
        glDeleteTextures(1, &shadowTex);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteProgram(lit.id);
        glDeleteProgram(shadow.id);
        glDeleteProgram(sky.id);
    }

    // Returns the mesh's GL objects, creating them on first use. Creation ends with no vertex
    // array bound, so DrawRuns binds the result itself.
    const GpuMesh& Upload(const Mesh& mesh) {
        auto it = meshes.find(&mesh);
        if (it != meshes.end()) return it->second;
        GpuMesh g;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Attributes 3 to 6 carry the model matrix columns and 7 the tint, advancing once per
        // instance. Their pointers are left to PointInstances, since the offset differs with each
        // draw.
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
        g.count = GLsizei(mesh.indices.size());
        // Unbound while the index buffer is still attached, because the vertex array remembers
        // that binding for later draws.
        glBindVertexArray(0);
        // The reference stays valid as more meshes are added, since unordered_map does not move
        // its elements.
        return meshes.emplace(&mesh, g).first->second;
    }

    // Uploads on first use and binds to the active texture unit, so the caller must have the right
    // unit selected. The pixel data has to hold width * height * 4 bytes.
    GLuint TextureId(const Texture& t) {
        auto it = textures.find(&t);
        if (it != textures.end()) return it->second;
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        GLint wrap = t.clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        textures.emplace(&t, id);
        return id;
    }

    // Fills `items` with the renderers this camera sees (all casters for the shadow pass).
    void Collect(const Camera* cam, const Mat4& viewProj, Vec3 eye, bool castersOnly) {
        // Vectors are cleared and refilled, not recreated, so their memory is reused from pass to
        // pass.
        items.clear();
        Plane planes[6];
        FrustumPlanes(viewProj, planes);
        for (MeshRenderer* r : world.Get<RenderSystem>().renderers()) {
            const Mesh* mesh = r->mesh.get();
            if (!mesh || mesh->indices.empty()) continue;
            if (castersOnly && !r->castShadows) continue;
            const GameObject& obj = r->gameObject();
            // The shadow pass hands in no camera, so the layer mask does not limit which objects
            // cast.
            if (cam && !cam->cullingMask.Contains(obj.layer)) continue;
            const Material* mat = r->material ? r->material.get() : &defaultMaterial;
            // Sky and transparent materials cast no shadow.
            if (castersOnly && (mat->shader == ShaderKind::Sky || mat->transparent)) continue;
            Mat4 model = obj.transform().localToWorldMatrix();
            // Culling uses a sphere around the mesh's box, with the box centre moved into world
            // space.
            Vec3 centre = Vec3(model * Vec4((mesh->boundsMin + mesh->boundsMax) * 0.5f, 1));
            // The largest axis scale is used so the sphere still covers a stretched mesh: a box
            // diagonal of 2 scaled by 1, 3, 1 gives a radius of 3.
            float scale =
                std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            float radius = glm::length(mesh->boundsMax - mesh->boundsMin) * 0.5f * scale;
            if (!SphereVisible(planes, centre, radius)) continue;
            items.push_back({mesh, mat, model, r->color, glm::distance(centre, eye), r->receiveShadows});
        }
        order.resize(items.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        // Opaque items come first, grouped by material, mesh and shadow flag so DrawRuns finds
        // long runs. Comparing pointers gives no meaningful order, just equal ones side by side.
        // Transparent items follow, farthest first, so blending layers correctly.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const Item &x = items[a], &y = items[b];
            if (x.material->transparent != y.material->transparent) return !x.material->transparent;
            if (x.material->transparent) return x.distance > y.distance;  // back to front
            if (x.material != y.material) return x.material < y.material;
            if (x.mesh != y.mesh) return x.mesh < y.mesh;
            return x.receiveShadows < y.receiveShadows;
        });
        instanceData.resize(items.size() * kInstanceFloats);
        // Written in draw order, so a run of items is also a contiguous block of instances.
        for (size_t k = 0; k < order.size(); ++k) {
            const Item& it = items[order[k]];
            float* d = &instanceData[k * kInstanceFloats];
            std::memcpy(d, glm::value_ptr(it.model), 16 * sizeof(float));
            d[16] = it.tint.r;
            d[17] = it.tint.g;
            d[18] = it.tint.b;
            d[19] = it.tint.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        size_t bytes = instanceData.size() * sizeof(float);
        // Grows at least twofold: at a capacity of 800 bytes, 11 instances need 880 and get 1600.
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // Asking for fresh storage lets the driver keep the old contents for draws still in
        // flight, so the upload need not wait for them.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instanceData.data());
    }

    // Aims the instance attributes at a run's first item by shifting their offsets, as GL 3.3 and
    // ES 3.0 have no base-instance draw. For first 3, attribute 4 starts at 3 * 80 + 16 = 256
    // bytes. The pointers go into the bound vertex array, so that must be bound beforehand.
    void PointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = kInstanceFloats * sizeof(float);
        for (GLuint a = 0; a < 5; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(first * stride + size_t(a) * 4 * sizeof(float)));
    }

    // Draws `order` in runs of equal mesh, material and shadow flag. `setMaterial`
    // is called once per run before its draw.
    template <class SetMaterial>
    void DrawRuns(RenderStats& stats, SetMaterial&& setMaterial) {
        size_t k = 0;
        while (k < order.size()) {
            const Item& first = items[order[k]];
            size_t end = k + 1;
            while (end < order.size()) {
                const Item& it = items[order[end]];
                // A transparent first item ends its run at once, so transparent items are drawn
                // one by one in their sorted order.
                if (it.mesh != first.mesh || it.material != first.material ||
                    it.receiveShadows != first.receiveShadows || first.material->transparent)
                    break;
                ++end;
            }
            // May create and unbind a vertex array, so it has to come before the bind below.
            const GpuMesh& g = Upload(*first.mesh);
            glBindVertexArray(g.vao);
            PointInstances(k);
            setMaterial(first);
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, GLsizei(end - k));
            stats.drawCalls++;
            stats.instances += int(end - k);
            stats.triangles += int(first.mesh->triangleCount() * (end - k));
            k = end;
        }
        glBindVertexArray(0);
    }

    // Renders casters into the shadow map as seen along the light, covering a sphere in front of
    // the focus camera. For a perspective camera with a far plane of 1000, reach is 45 m, the
    // centre lies 22.5 m ahead and the radius is 27 m. The matrix is handed back through
    // lightViewProj for the lit pass.
    void ShadowPass(const Light& light, const Camera& focus, Mat4& lightViewProj, RenderStats& stats) {
        const Transform& ct = focus.gameObject().transform();
        float reach = std::min(kShadowDistance, focus.farClipPlane);
        Vec3 centre = ct.position() + ct.forward() * (reach * 0.5f);
        float radius = reach * 0.6f;
        // An orthographic view does not narrow towards the camera, so the radius must also cover
        // its size, and the centre sits up to 50 m ahead.
        if (focus.orthographic) {
            centre = ct.position() + ct.forward() * std::min(focus.farClipPlane * 0.5f, 50.0f);
            radius = std::max(radius, focus.orthographicSize * focus.aspect() * 1.5f);
        }
        Vec3 dir = light.gameObject().transform().forward();
        // A light pointing almost straight up or down would be parallel to the usual up vector and
        // leave the view matrix undefined.
        Vec3 up = std::abs(dir.y) > 0.99f ? vec3::forward : vec3::up;
        // Moves the light's viewpoint well behind the covered sphere, so objects between it and
        // the light can still cast into it.
        float back = radius + 60.0f;
        Mat4 view = glm::lookAtLH(centre - dir * back, centre, up);
        // Snap the centre to whole shadow texels so edges do not crawl as the camera moves.
        float texel = 2 * radius / float(kShadowSize);
        Vec4 origin = view * Vec4(0, 0, 0, 1);
        Vec2 snap = Vec2(std::fmod(origin.x, texel), std::fmod(origin.y, texel));
        Mat4 proj = glm::orthoLH_NO(-radius - snap.x, radius - snap.x, -radius - snap.y, radius - snap.y, 0.1f,
                                    back + radius * 2);
        lightViewProj = proj * view;

        // Distances are measured from the centre of the covered area, but the casters are all
        // opaque, so the sort does not use them.
        Collect(nullptr, lightViewProj, centre, true);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, kShadowSize, kShadowSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // Pushes the stored depths slightly away from the light, so lit surfaces do not shadow
        // themselves.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.0f, 4.0f);
        glDisable(GL_CULL_FACE);  // open meshes (planes, quads) cast too
        glUseProgram(shadow.id);
        glUniformMatrix4fv(shadow.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        // Depth alone is written, so there is no material to set.
        DrawRuns(stats, [](const Item&) {});
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    // Fills the viewport with the sky gradient before the meshes. Depth testing and writing are
    // off, so whatever is drawn next covers it, and both are restored at the end.
    void DrawSky(const Mat4& viewProj, const Material& m, RenderStats& stats) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(sky.id);
        glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(glm::inverse(viewProj)));
        glUniform3f(sky.top, m.color.r, m.color.g, m.color.b);
        glUniform3f(sky.horizon, m.horizonColor.r, m.horizonColor.g, m.horizonColor.b);
        glUniform3f(sky.ground, m.groundColor.r, m.groundColor.g, m.groundColor.b);
        glBindVertexArray(emptyVao);
        // Three vertices with no buffers behind them: the vertex shader has to make up their
        // positions itself.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        stats.drawCalls++;
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
    }

    RenderStats Render(int width, int height) {
        RenderStats stats;
        GLint target = 0;
        // The caller's framebuffer is remembered because ShadowPass binds its own; it is bound
        // again before the cameras draw.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
        RenderSystem& rs = world.Get<RenderSystem>();
        const RenderSettings& settings = rs.settings;
        rs.SortedCameras(cameras);

        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        // Clears the whole target, so parts that no camera covers are black and not left over from
        // an earlier frame.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (cameras.empty()) return stats;

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Front faces wind clockwise as seen by the viewer; meshes wound the other way would be
        // culled.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);

        Light* mainLight = rs.MainLight();
        // There is one shadow map for all cameras, fitted to the main camera or, without one, to
        // the first in drawing order.
        Camera* focus = Camera::main(world);
        if (!focus) focus = cameras.front();
        Mat4 lightViewProj(1);
        bool shadows = mainLight && mainLight->intensity > 0 && mainLight->shadows != LightShadows::None &&
                       mainLight->shadowStrength > 0;
        if (shadows) ShadowPass(*mainLight, *focus, lightViewProj, stats);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));

        // Lights: the main light first, so it is the one that gets shadows.
        Vec4 lightPos[kMaxLights], lightColor[kMaxLights];
        int lightCount = 0;
        auto addLight = [&](const Light& l) {
            // Lights that give nothing do not use up a slot, and once the array is full the rest
            // are dropped.
            if (lightCount == kMaxLights || l.intensity <= 0) return;
            const Transform& t = l.gameObject().transform();
            // The fourth component tells the kinds apart: 0 marks a direction towards the light, 1
            // a position.
            lightPos[lightCount] = l.type == LightType::Directional ? Vec4(-t.forward(), 0) : Vec4(t.position(), 1);
            lightColor[lightCount] = Vec4(Vec3(l.color.r, l.color.g, l.color.b) * l.intensity, l.range);
            ++lightCount;
        };
        if (mainLight) addLight(*mainLight);
        for (Light* l : rs.lights())
            if (l != mainLight) addLight(*l);
        Vec3 ambient(settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
        // A white light with intensity 1 and bounce 1 adds 0.08 to each ambient channel.
        if (mainLight)  // light bounced off the ground brightens the shade a little
            ambient += Vec3(mainLight->color.r, mainLight->color.g, mainLight->color.b) * mainLight->intensity *
                       mainLight->bounceIntensity * 0.08f;
        // The lit shader receives the mode as a number: 0 for no fog, 1 linear, 2 exponential, 3
        // for the remaining mode.
        float fogMode = !settings.fog                              ? 0.0f
                        : settings.fogMode == FogMode::Linear      ? 1.0f
                        : settings.fogMode == FogMode::Exponential ? 2.0f
                                                                   : 3.0f;

        // Cameras place themselves on the screen; the target may be smaller (a render scale).
        const float sx = float(width) / float(std::max(1, world.screen.width));
        // A target 960 wide for a 1920 wide screen scales camera rectangles by 0.5. The lower
        // bound of 1 avoids dividing by an empty screen.
        const float sy = float(height) / float(std::max(1, world.screen.height));
        for (Camera* cam : cameras) {
            Rect pr = cam->pixelRect();
            pr = {pr.x * sx, pr.y * sy, pr.width * sx, pr.height * sy};
            GLint x = GLint(std::lround(pr.x)), y = GLint(std::lround(pr.y));
            // Both edges are rounded and the size taken between them, so neighbouring viewports
            // meet without a gap: halves of 101 pixels become 0 to 51 and 51 to 101.
            GLsizei w = GLsizei(std::lround(pr.x + pr.width)) - x, h = GLsizei(std::lround(pr.y + pr.height)) - y;
            if (w <= 0 || h <= 0) continue;
            stats.cameras++;
            glViewport(x, y, w, h);
            // glClear ignores the viewport, so the scissor is what keeps a camera's clear inside
            // its own rectangle.
            glScissor(x, y, w, h);
            glEnable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            Mat4 viewProj = cam->projectionMatrix() * cam->worldToCameraMatrix();
            const Material* skyMat = settings.skybox ? settings.skybox.get() : nullptr;
            switch (cam->clearFlags) {
                case CameraClearFlags::Skybox:
                    if (skyMat) {
                        glClear(GL_DEPTH_BUFFER_BIT);
                        DrawSky(viewProj, *skyMat, stats);
                        break;
                    }
                    // Without a sky material the camera clears to its background colour instead.
                    [[fallthrough]];
                case CameraClearFlags::SolidColor:
                    glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
                    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::Depth:
                    glClear(GL_DEPTH_BUFFER_BIT);
                    break;
                case CameraClearFlags::Nothing:
                    break;
            }

            Vec3 eye = cam->gameObject().transform().position();
            // Replaces the shadow pass's or previous camera's list, so it has to run just before
            // this camera's draws.
            Collect(cam, viewProj, eye, false);
            glUseProgram(lit.id);
            glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            glUniform3fv(lit.cameraPos, 1, glm::value_ptr(eye));
            glUniform3fv(lit.ambient, 1, glm::value_ptr(ambient));
            glUniform1i(lit.lightCount, lightCount);
            // The full arrays are sent, and u_lightCount says how many entries at the front are
            // filled.
            glUniform4fv(lit.lightPos, kMaxLights, glm::value_ptr(lightPos[0]));
            glUniform4fv(lit.lightColor, kMaxLights, glm::value_ptr(lightColor[0]));
            glUniform4f(lit.fog, fogMode, settings.fogDensity, settings.fogStartDistance, settings.fogEndDistance);
            glUniform3f(lit.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
            glUniform1i(lit.texture, 0);
            glUniform1i(lit.shadowMap, 1);
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            // Unit 0 is made active again because the material callback below binds and uploads
            // textures on the active unit.
            glActiveTexture(GL_TEXTURE0);
            float strength = shadows ? Clamp01(mainLight->shadowStrength) : 0.0f;
            bool blending = false;
            DrawRuns(stats, [&](const Item& it) {
                const Material& m = *it.material;
                // Blend state changes just when the kind of material does, which the sort limits
                // to once per camera.
                if (m.transparent != blending) {
                    blending = m.transparent;
                    if (blending) {
                        glEnable(GL_BLEND);
                        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                        // Transparent surfaces are still hidden by nearer opaque ones, but leave
                        // no depth that would block what is drawn after them.
                        glDepthMask(GL_FALSE);
                    } else {
                        glDisable(GL_BLEND);
                        glDepthMask(GL_TRUE);
                    }
                }
                glBindTexture(GL_TEXTURE_2D, m.texture ? TextureId(*m.texture) : white);
                glUniform2f(lit.texScale, m.textureScale.x, m.textureScale.y);
                glUniform4f(lit.color, m.color.r, m.color.g, m.color.b, m.color.a);
                Vec3 e = m.emissionEnabled() ? Vec3(m.emissionColor.r, m.emissionColor.g, m.emissionColor.b) : Vec3(0);
                glUniform3fv(lit.emission, 1, glm::value_ptr(e));
                // Every shader kind other than Lit is drawn without lighting.
                glUniform1i(lit.unlit, m.shader == ShaderKind::Lit ? 0 : 1);
                // A strength of 0 turns shadows off for items that do not receive them, so the
                // same program serves both.
                glUniform3f(lit.shadow, it.receiveShadows ? strength : 0.0f, 1.0f / kShadowSize, 0.0005f);
            });
            // Put back for the next camera, whose depth clear and opaque items need depth writes
            // on and blending off.
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        return stats;
    }
};

// Compiles the shaders and creates GL objects right away, so a GL context must be current. Errors
// from Init reach the caller as exceptions.
GlRenderer::GlRenderer(World& world) : impl_(std::make_unique<Impl>(world)) {
    impl_->Init();
}
// Defined here because the unique_ptr needs the complete Impl to destroy it.
GlRenderer::~GlRenderer() = default;
RenderStats GlRenderer::Render(int width, int height) {
    return impl_->Render(width, height);
}
uint32_t GlRenderer::TextureId(const Texture& texture) {
    return impl_->TextureId(texture);
}
uint32_t GlRenderer::WhiteTexture() const {
    return impl_->white;
}
// The program is not recorded in Impl, so deleting it is up to the caller.
uint32_t GlRenderer::LoadProgram(std::string_view name) {
    return impl_->Program(name);
}
bool GlRenderer::gles() const {
    return impl_->gles;
}

}  // namespace eng

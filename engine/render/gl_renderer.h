#pragma once
// The OpenGL backend: draws a world's cameras, lights, meshes, sky and fog into the
// current framebuffer. Needs a current desktop GL 3.3 core or GLES 3.0 context
// (made by the platform's window); the simulation never reaches this code.
//
// Renderers with the same mesh, material and shadow flags are drawn as one
// instanced call, so a scene of a few hundred parts takes a few dozen calls.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class World;
class Texture;

struct RenderStats {
    int drawCalls = 0;  // glDraw* calls, sky and shadow pass included
    int instances = 0;  // mesh renderers drawn, summed over cameras and the shadow pass
    int triangles = 0;
    int cameras = 0;
};

class GlRenderer {
public:
    // Compiles the shaders of content/shaders; throws std::runtime_error with the
    // compiler's log when one does not compile.
    explicit GlRenderer(World& world);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws every enabled camera, in depth order, into the bound framebuffer of
    // width x height pixels (world.screen should hold the same size).
    RenderStats Render(int width, int height);

    // The GL name of a texture, uploaded on first use (for interface drawing).
    uint32_t TextureId(const Texture& texture);
    uint32_t WhiteTexture() const;
    // A program from content/shaders/<name>.vert and .frag; throws like the constructor.
    uint32_t LoadProgram(std::string_view name);
    bool gles() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Source of a shader file with the #version line for this context put in front.
std::string ShaderSource(std::string_view body, bool gles);

}  // namespace eng

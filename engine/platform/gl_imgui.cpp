/*
 * Gives Dear ImGui a context of its own, a font atlas in a GL texture and one vertex array with
 * streamed buffers, then turns each finished frame into GL draw calls. A frame runs NewFrame, then
 * the drawing code, then Render, which hands ImGui's draw data to Draw. NewFrame and Render make
 * this object's context current and leave it so, while the constructor puts back one that was
 * current before it. GL objects live from constructor to destructor, and both need the GL context.
 */
#include "engine/platform/gl_imgui.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cmath>
#include <cstddef>
#include <filesystem>

#include "engine/render/gl_renderer.h"

namespace eng {

namespace {
// One index picks a height here and its font in fonts_, so this table, the fonts_ array and the
// loops over 5 must change together.
constexpr float kFontSizes[5] = {13, 16, 20, 28, 40};
}

// Returns the first candidate that exists, or an empty string, which the constructor takes as a
// request for ImGui's built-in font.
std::string DefaultFontFile() {
    const char* candidates[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
    for (const char* c : candidates)
        if (std::filesystem::exists(c)) return c;
    return {};
}

GlImGui::GlImGui(GlRenderer& renderer, const std::string& fontFile, float scale) : renderer_(renderer), scale_(scale) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* ctx = ImGui::CreateContext();
    context_ = ctx;
    ImGui::SetCurrentContext(ctx);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the overlay keeps no layout file
    io.BackendRendererName = "arpg_gl";
    // Tells ImGui it may emit commands with a nonzero VtxOffset, so a list can pass 65536 vertices
    // with 16-bit indices. Draw must then honour that offset in each command.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    for (int i = 0; i < 5; ++i) {
        // Glyphs are rasterised at whole pixel heights: at scale 1.5 the 13 entry is 19.5 and
        // loads at 20.
        float px = std::round(kFontSizes[i] * scale);
        fonts_[i] = fontFile.empty() ? nullptr : io.Fonts->AddFontFromFileTTF(fontFile.c_str(), px);
        if (!fonts_[i]) {
            ImFontConfig cfg;
            cfg.SizePixels = px;
            fonts_[i] = io.Fonts->AddFontDefault(&cfg);
        }
    }
    io.FontDefault = fonts_[1];
    ImGui::GetStyle().ScaleAllSizes(scale);

    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // This builds the atlas, so it has to come after the last font is added. The pixels belong to
    // the atlas and are not freed here.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The GL name travels inside ImTextureID, and Draw casts it back when it binds the command's
    // texture.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(uintptr_t(fontTexture_)));

    program_ = renderer_.LoadProgram("ui");
    uScreen_ = glGetUniformLocation(program_, "u_screen");
    uTexture_ = glGetUniformLocation(program_, "u_texture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
    if (previous) ImGui::SetCurrentContext(previous);
}

GlImGui::~GlImGui() {
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    // The fonts in fonts_ belong to this context's atlas, so pointers handed out by FontFor end
    // here too.
    ImGui::DestroyContext(static_cast<ImGuiContext*>(context_));
}

// Picks the loaded size nearest to `pixels`. The strict comparison leaves a tie with the smaller
// font: at scale 1, a request for 18 is 2 away from both 16 and 20 and gets 16.
ImFont* GlImGui::FontFor(float pixels) const {
    int best = 0;
    for (int i = 0; i < 5; ++i)
        if (std::abs(kFontSizes[i] * scale_ - pixels) < std::abs(kFontSizes[best] * scale_ - pixels)) best = i;
    return fonts_[best];
}

void GlImGui::NewFrame(int width, int height, float dt) {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(float(width), float(height));
    // ImGui requires a positive time step, so a zero or negative dt counts as one sixtieth of a
    // second.
    io.DeltaTime = dt > 0 ? dt : 1.0f / 60.0f;
    ImGui::NewFrame();
}

int GlImGui::Render() {
    ImGui::SetCurrentContext(static_cast<ImGuiContext*>(context_));
    ImGui::Render();
    return Draw(ImGui::GetDrawData());
}

int GlImGui::Draw(ImDrawData* data) {
    int width = int(data->DisplaySize.x), height = int(data->DisplaySize.y);
    if (width <= 0 || height <= 0) return 0;
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    glUniform2f(uScreen_, float(width), float(height));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    // The element buffer binding is part of the vertex array's state, so the array is bound before
    // the index uploads below.
    glBindVertexArray(vao_);
    int calls = 0;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list->VtxBuffer.Size * sizeof(ImDrawVert)), list->VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            ImVec4 clip = cmd.ClipRect;
            if (clip.z <= clip.x || clip.w <= clip.y) continue;
            // ImGui measures from the top and GL from the bottom: with height 720, a clip from y
            // 100 to 300 becomes origin 720 - 300 = 420 and height 200.
            glScissor(GLint(clip.x), GLint(float(height) - clip.w), GLsizei(clip.z - clip.x), GLsizei(clip.w - clip.y));
            GLuint tex = GLuint(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            // A command with texture 0 samples the white texture, so the same shader draws plain
            // vertex colours.
            glBindTexture(GL_TEXTURE_2D, tex ? tex : renderer_.WhiteTexture());
            // GLES 3.0 has no base-vertex draws: point the attributes at the command's first vertex.
            size_t base = size_t(cmd.VtxOffset) * sizeof(ImDrawVert);
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                                  reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
            // The index type follows how ImDrawIdx was compiled. IdxOffset counts indices, so it
            // is turned into bytes: 600 two-byte indices start at byte 1200.
            glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            ++calls;
        }
    }
    // Scissoring and blending are switched off again, but the viewport, the program and the
    // disabled depth test and culling stay as set above.
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    return calls;
}

}  // namespace eng

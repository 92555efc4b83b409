// Every shader compiles as GLES 3.0, checked with glslangValidator (glslang-tools).
#include <unistd.h>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/gl_renderer.h"

namespace {

namespace fs = std::filesystem;

// Takes the .vert and .frag files of the content's shader folder, lets the renderer's own
// ShaderSource turn each into GLES text, and hands the result to the external glslangValidator.
// Both tests skip when that tool is missing and go through the same helper, which reports the
// validator's log as a test failure and also returns the exit status. The second test gives the
// helper a shader meant to be refused, and intercepts the reported failure so that it does not
// fail the test itself.
bool HaveValidator() {
    return std::system("command -v glslangValidator > /dev/null 2>&1") == 0;
}

// Compiles `body` as the renderer would on GLES; returns the validator's exit status.
int CompileAsGles(const std::string& body, const std::string& extension) {
    // One file per process: test programs of several builds may run at once.
    fs::path file = fs::temp_directory_path() / ("arpg_shader_check_" + std::to_string(getpid()) + "." + extension);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the validator opens it.
    std::ofstream(file) << eng::ShaderSource(body, true);
    std::string cmd = "glslangValidator " + file.string() + " > " + file.string() + ".log 2>&1";
    int status = std::system(cmd.c_str());
    if (status != 0) {
        std::ifstream log(file.string() + ".log");
        std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
        ADD_FAILURE() << text;
    }
    return status;
}

TEST(ShaderTest, EveryShaderInContentCompilesAsGles30) {
    if (!HaveValidator()) GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
    std::vector<fs::path> shaders;
    for (const auto& e : fs::directory_iterator(fs::path(ARPG_CONTENT_DIR) / "shaders"))
        if (e.path().extension() == ".vert" || e.path().extension() == ".frag") shaders.push_back(e.path());
    // Without this check an empty folder would pass, since the loop below would have nothing to
    // compile.
    ASSERT_GE(shaders.size(), 8u) << "lit, shadow, sky and ui, each a vertex and a fragment shader";
    for (const fs::path& p : shaders) {
        SCOPED_TRACE(p.filename().string());
        std::ifstream in(p);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(body.find("#version"), std::string::npos) << "the renderer adds the version line";
        // extension() keeps its dot, so ".frag" is cut to "frag"; CompileAsGles adds a dot of its
        // own, and the validator picks the shader stage by that suffix.
        EXPECT_EQ(CompileAsGles(body, p.extension().string().substr(1)), 0);
    }
}

TEST(ShaderTest, TheCheckRejectsADesktopOnlyShader) {
    if (!HaveValidator()) GTEST_SKIP() << "glslangValidator is not installed (Debian package glslang-tools)";
    // Without a default float precision a GLES fragment shader does not compile.
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        EXPECT_NE(CompileAsGles("out vec4 c;\nvoid main() { c = vec4(1.0); }\n", "frag"), 0);
    }
    EXPECT_EQ(failures.size(), 1) << "the compiler's log is reported";
}

}  // namespace

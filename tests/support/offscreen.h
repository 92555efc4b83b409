#pragma once
// A world rendered by the real GL backend into an offscreen target, for tests that
// check pixels. The test is skipped with a message where no display or GL exists.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/gl_frame.h"
#include "engine/platform/sdl_gl.h"
#include "tests/support/fixture.h"

namespace test {

class OffscreenTest : public WorldTest {
protected:
    OffscreenTest(int width, int height) : width_(width), height_(height) {}
    void SetUp() override;
    void TearDown() override;

    // Draws the world's cameras and interface at width × height.
    eng::RgbaImage Render(eng::FrameStats* stats = nullptr);
    eng::GlFrame& frame();  // made on first use
    // The image pixel at a screen point (pixels from the bottom-left), clamped to the image.
    const uint8_t* At(const eng::RgbaImage& img, eng::Vec3 screenPoint) const;
    static int Luma(const uint8_t* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }
    // Writes `img` as <name>.png into $ARPG_SHOT_DIR when it is set, to look at.
    static void Keep(const eng::RgbaImage& img, const std::string& name);
    // Puts `hero` at `at` facing `yaw` (degrees), turns the main camera behind it and lets it
    // settle for two seconds.
    void StandHero(eng::GameObject& hero, eng::Vec3 at, float yaw);
    static int Difference(const uint8_t* a, const uint8_t* b);

    const int width_, height_;

private:
    std::unique_ptr<eng::GlWindow> window_;
    std::unique_ptr<eng::GlFrame> frame_;
    std::unique_ptr<eng::GlOffscreen> target_;
};

}  // namespace test

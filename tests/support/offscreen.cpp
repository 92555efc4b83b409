/*
 * Opens a hidden GL window for each test, draws the fixture's world into an offscreen target and
 * reads the pixels back. The frame and the target are made at the first render and reused until
 * teardown. Helpers pose the hero and compare pixels.
 */
#include "tests/support/offscreen.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/world.h"
#include "game/control/cameras.h"

namespace test {

void OffscreenTest::Keep(const eng::RgbaImage& img, const std::string& name) {
    if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name + ".png", img);
}

void OffscreenTest::StandHero(eng::GameObject& hero, eng::Vec3 at, float yaw) {
    hero.transform().SetPosition(at);
    hero.transform().SetRotation(eng::Euler({0, yaw, 0}));
    // The scene must already hold a MainCamera object with this component.
    world().FindWithTag("MainCamera")->GetComponent<game::ARPGcameraC>()->x = yaw;
    Seconds(2);
}

void OffscreenTest::SetUp() {
    eng::GlWindowOptions o;
    o.hidden = true;
    o.width = width_;
    o.height = height_;
    std::string error;
    window_ = eng::GlWindow::Create(o, &error);
    if (!window_) GTEST_SKIP() << "no display or GL available: " << error;
}

void OffscreenTest::TearDown() {
    // GL objects go before the window, whose context they need to be released.
    frame_.reset();
    target_.reset();
    window_.reset();
}

eng::GlFrame& OffscreenTest::frame() {
    // The frame is built on the world of the first call, so load scenes before it.
    if (!frame_) frame_ = std::make_unique<eng::GlFrame>(world(), 1.0f);
    return *frame_;
}

eng::RgbaImage OffscreenTest::Render(eng::FrameStats* stats) {
    frame();
    if (!target_) target_ = std::make_unique<eng::GlOffscreen>(width_, height_);
    target_->Bind();
    eng::FrameStats s = frame_->Draw(width_, height_, 1.0f / 60);
    if (stats) *stats = s;
    return target_->Read();
}

const uint8_t* OffscreenTest::At(const eng::RgbaImage& img, eng::Vec3 screen) const {
    // Screen y counts up but image rows count down: at height 100, y 0 reads row 99.
    int x = std::clamp(int(screen.x), 0, width_ - 1), y = std::clamp(height_ - 1 - int(screen.y), 0, height_ - 1);
    return img.At(x, y);
}

// Ranges from 0 for equal colours to 765 for black against white; alpha is ignored.
int OffscreenTest::Difference(const uint8_t* a, const uint8_t* b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace test

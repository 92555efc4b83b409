// Renders real scenes with the GL backend into an offscreen target and checks
// properties of the pixels. Skipped with a message where no display or GL exists.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/input/input.h"
#include "engine/platform/devtools.h"
#include "engine/platform/gl_frame.h"
#include "engine/platform/sdl_gl.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/ui/gui.h"
#include "engine/ui/interface.h"
#include "tests/support/offscreen.h"

namespace {

using eng::Vec3;

constexpr int kW = 640, kH = 360;

class ScreenshotTest : public test::OffscreenTest {
protected:
    ScreenshotTest() : OffscreenTest(kW, kH) {}

    // The screen size is set to the image size so that WorldToScreenPoint gives positions in the
    // rendered image. The single frame after it lets the scene's components run and fills the
    // interface's draw list before a test reads either.
    void LoadRenderTest() {
        ASSERT_TRUE(world().LoadScene(std::string_view("RenderTest")));
        world().screen.width = kW;
        world().screen.height = kH;
        Frames(1);
    }

    // The image pixel where a world point appears through the main camera.
    const uint8_t* PixelOf(const eng::RgbaImage& img, eng::Camera& cam, Vec3 world) const {
        Vec3 s = cam.WorldToScreenPoint(world);
        int x = int(s.x), y = kH - 1 - int(s.y);
        EXPECT_TRUE(x >= 0 && x < kW && y >= 0 && y < kH) << "point off screen";
        return At(img, s);
    }
};

TEST_F(ScreenshotTest, TheGroundIsGreenWhereTheGroundIsAndModelsShowTheirColours) {
    LoadRenderTest();
    eng::FrameStats stats;
    eng::RgbaImage img = Render(&stats);
    eng::Camera* cam = eng::Camera::main(world());
    ASSERT_NE(cam, nullptr);

    // Colours are compared channel against channel, in the order red, green, blue, and not with
    // exact values, so light and shade may change the pixel as long as its hue stays.
    const uint8_t* ground = PixelOf(img, *cam, {-4, 0, 1});
    EXPECT_GT(ground[1], ground[0] + 10) << "grass is green";
    EXPECT_GT(ground[1], ground[2] + 10);

    const uint8_t* monster = PixelOf(img, *cam, {-2.5f, 0.42f, 4 - 0.49f});
    EXPECT_GT(monster[2], monster[1] + 20) << "the slime is purple";
    EXPECT_GT(monster[0], monster[1]);

    const uint8_t* tunic = PixelOf(img, *cam, {0.05f, 1.05f, -0.2f});
    EXPECT_GT(tunic[2], tunic[0] + 30) << "the hero's tunic is blue";

    // The sky shows above the walls at the top of the view.
    const uint8_t* sky = img.At(kW / 3, 4);
    EXPECT_GT(sky[2], sky[0]);

    std::printf("RenderTest: %d draw calls (%d scene, %d interface), %d parts, %d triangles\n", stats.drawCalls(),
                stats.scene.drawCalls, stats.interfaceDrawCalls, stats.scene.instances, stats.scene.triangles);
    EXPECT_GT(stats.scene.instances, 100);
    // Many parts must share a draw call: 120 parts, for example, have to be drawn in fewer than 60
    // calls.
    EXPECT_LT(stats.scene.drawCalls, stats.scene.instances / 2) << "parts are batched";
}

TEST_F(ScreenshotTest, TheMainLightCastsAShadowOnTheGround) {
    LoadRenderTest();
    // A tall box right next to an open patch of ground, between it and the sun.
    eng::GameObject& box = Spawn(R"({"name": "Blocker", "components": [{"type": "MeshRenderer",
        "fields": {"mesh": "mesh:Cube", "material": "material:part"}}]})");
    eng::Camera* cam = eng::Camera::main(world());
    ASSERT_NE(cam, nullptr);
    Vec3 probe(-5, 0, 2);
    // The light shines along its forward axis, so the way back to the sun is the opposite vector.
    Vec3 toSun = -world().Get<eng::RenderSystem>().MainLight()->gameObject().transform().forward();
    // Puts the box's centre on the line from the probe to the sun, which makes its shadow fall on
    // the probe whatever the light's angle. At scale 0.6 the cube reaches at most 0.3 * sqrt(3),
    // about 0.52, from its centre, so at a distance of 1.5 it does not cover the probe itself.
    box.transform().SetPosition(probe + toSun * 1.5f);
    box.transform().SetLocalScale({0.6f, 0.6f, 0.6f});
    int shaded = Luma(PixelOf(Render(), *cam, probe));
    // The same pixel is measured again without the box, so the ground's own colour cancels out and
    // only the shadow is left to explain the difference.
    box.SetActive(false);
    int lit = Luma(PixelOf(Render(), *cam, probe));
    EXPECT_LT(shaded, lit - 15) << "shadow " << shaded << " vs sunlit " << lit;
}

TEST_F(ScreenshotTest, TheEmissionKeywordLightsAMaterialAtRunTime) {
    LoadRenderTest();
    // The keyword calls work through a pointer to const, and they change the one shared material
    // that the scene's lamp is drawn with.
    const eng::Material* lamp = world().assets().TryGet<eng::Material>("lamp");
    ASSERT_NE(lamp, nullptr);
    eng::Camera* cam = eng::Camera::main(world());
    ASSERT_NE(cam, nullptr);
    Vec3 globe(3.5f, 2.35f, 1.5f - 0.19f);
    // Switched off first, so the dark image does not depend on the state the scene's data gave the
    // lamp.
    lamp->DisableKeyword(eng::Material::kEmission);
    eng::RgbaImage dark = Render();
    lamp->EnableKeyword(eng::Material::kEmission);
    eng::RgbaImage lit = Render();
    const uint8_t *off = PixelOf(dark, *cam, globe), *on = PixelOf(lit, *cam, globe);
    EXPECT_GT(Luma(on), Luma(off) + 50) << "the globe glows";
    // Red minus blue measures how warm a colour is. A plain white glow would raise both channels
    // and leave this difference nearly the same, so it would pass the brightness check but fail
    // here.
    EXPECT_GT(on[0] - on[2], off[0] - off[2] + 30) << "in its warm emission colour";
    lamp->DisableKeyword(eng::Material::kEmission);
}

TEST_F(ScreenshotTest, FogDarkensDistantObjectsAndLeavesNearOnesAlone) {
    LoadRenderTest();
    auto& settings = eng::RenderSettingsOf(world());
    // With black fog, a black background and no skybox, fog can only take light away, so a drop in
    // brightness measures it directly.
    settings.fogColor = {0, 0, 0, 1};
    settings.fogDensity = 0.03f;
    settings.skybox = {};
    eng::Camera* cam = eng::Camera::main(world());
    ASSERT_NE(cam, nullptr);
    cam->backgroundColor = {0, 0, 0, 1};
    Vec3 farTrunk(0, 1.0f, 70 - 0.36f), nearGround(-4, 0, 1);
    settings.fog = false;
    eng::RgbaImage clear = Render();
    settings.fog = true;
    eng::RgbaImage fogged = Render();
    int farClear = Luma(PixelOf(clear, *cam, farTrunk)), farFogged = Luma(PixelOf(fogged, *cam, farTrunk));
    int nearClear = Luma(PixelOf(clear, *cam, nearGround)), nearFogged = Luma(PixelOf(fogged, *cam, nearGround));
    // Makes sure there is brightness to lose; on a trunk that was nearly black already, the
    // comparison after it would say little. For a clear value of 100, the fogged trunk must be
    // below 25, while near ground of 100 must stay above 75.
    EXPECT_GT(farClear, 20) << "the far tree is visible without fog";
    EXPECT_LT(farFogged, farClear / 4) << "black fog swallows it at 80 m";
    EXPECT_GT(nearFogged, nearClear * 3 / 4) << "near ground keeps most of its colour";
}

TEST_F(ScreenshotTest, TheMinimapCameraDrawsIntoItsCornerOnly) {
    LoadRenderTest();
    eng::GameObject* minimap = world().Find("Minimap Camera");
    ASSERT_NE(minimap, nullptr);
    // Read while the camera is still active. The rectangle is in pixels with y counted from the
    // bottom of the screen.
    eng::Rect corner = minimap->GetComponent<eng::Camera>()->pixelRect();
    eng::RgbaImage with = Render();
    minimap->SetActive(false);
    eng::RgbaImage without = Render();
    int insideChanged = 0, outsideChanged = 0, inside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint8_t *a = with.At(x, y), *b = without.At(x, y);
            // Adds up the differences of the three channels and ignores a sum of 6 or less, so
            // slight rounding differences do not count as a change.
            bool changed = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 6;
            float gy = float(kH - 1 - y);  // from the bottom
            // The left and bottom edges belong to the corner and the right and top edges do not,
            // so a corner of whole pixels is counted exactly once per pixel. The row is turned
            // into gy first because the rectangle counts from the bottom.
            bool in = x >= corner.x && x < corner.x + corner.width && gy >= corner.y && gy < corner.y + corner.height;
            inside += in;
            (in ? insideChanged : outsideChanged) += changed;
        }
    EXPECT_GT(inside, 0);
    EXPECT_GT(insideChanged, inside / 2) << "the corner shows the map";
    EXPECT_EQ(outsideChanged, 0) << "nothing outside the corner changes";
}

// An immediate-mode label and button, as game components draw them.
class GuiProbe : public eng::Component {
public:
    int clicks = 0;
    // The button call both draws the button and returns whether it was clicked. The rectangles are
    // in interface units: at half size the button at (20, 160) of 200 x 60 appears at pixel (10,
    // 80) and is 100 x 30 pixels large.
    void OnGUI() override {
        eng::gui::Label({20, 120, 300, 30}, "Hello from OnGUI");
        if (eng::gui::Button({20, 160, 200, 60}, "Press me")) ++clicks;
    }
};

TEST_F(ScreenshotTest, ImmediateModeTextAndButtonAreDrawnWhereTheyAre) {
    ENG_COMPONENT(world().registry(), GuiProbe);
    LoadRenderTest();
    eng::GameObject& probe = world().CreateObject("Probe");
    probe.AddComponent<GuiProbe>();
    // The probe draws from OnGUI, so a frame has to run after it is added before the draw list
    // holds its button.
    Frames(1);
    const eng::DrawRecord* button = world().Get<eng::Interface>().drawList().FindButton("Press me");
    ASSERT_NE(button, nullptr);
    eng::RgbaImage with = Render();
    probe.SetActive(false);
    Frames(1);
    eng::RgbaImage without = Render();

    // The button's corner shows the skin's dark blue fill over the scene.
    const uint8_t* corner = with.At(int(button->rect.x) + 6, int(button->rect.y) + 6);
    EXPECT_GT(corner[2], corner[0] + 20) << "button fill is blue";
    EXPECT_LT(Luma(corner), 90) << "and dark";
    EXPECT_GT(std::abs(Luma(corner) - Luma(without.At(int(button->rect.x) + 6, int(button->rect.y) + 6))), 40);
    // Its caption and the label are light text that is not there without them.
    auto brightPixels = [&](const eng::RgbaImage& img, eng::Rect r) {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) n += Luma(img.At(x, y)) > 200;
        return n;
    };
    // The draw list is in pixels; the probe's rectangles are interface units.
    const eng::Rect& b = button->rect;
    // The middle 60% by 50% of the button. For a button at (10, 80) of 100 x 30 pixels, this is
    // (30, 87.5) with a size of 60 x 15.
    eng::Rect caption{b.x + b.width * 0.2f, b.y + b.height * 0.25f, b.width * 0.6f, b.height * 0.5f};
    // At 640 x 360 the interface is drawn at half size: 7-pixel text.
    EXPECT_GT(brightPixels(with, caption), 5);
    EXPECT_EQ(brightPixels(without, caption), 0);
    // Works out the interface scale from the button, which is 200 units wide: 100 pixels give 0.5.
    // The label's place at (20, 120) then becomes pixel (10, 60).
    const float s = b.width / 200;
    eng::Rect label{20 * s, 120 * s, 200 * s, 30 * s};
    EXPECT_GT(brightPixels(with, label), 10) << "label text";
}

TEST_F(ScreenshotTest, TouchModeShowsTheOnScreenStickAndButtons) {
    // Set before the scene loads, so the frame run by LoadRenderTest already puts the touch
    // controls in the draw list.
    world().Get<eng::Input>().SetTouchControlsShown(true);
    LoadRenderTest();
    const eng::DrawRecord* knob =
        world().Get<eng::Interface>().drawList().FindByTexture(eng::DrawKind::Image, "ui/stick_knob");
    ASSERT_NE(knob, nullptr) << "the stick is in the draw list";
    eng::RgbaImage img = Render();
    const uint8_t* centre = img.At(int(knob->rect.x + knob->rect.width / 2), int(knob->rect.y + knob->rect.height / 2));
    EXPECT_GT(Luma(centre), 200) << "the knob is drawn white over the scene";
    EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Text, "Attack"), nullptr);
}

TEST_F(ScreenshotTest, TheDeveloperOverlayIsOffByDefaultAndInspectsObjectsWhenShown) {
    LoadRenderTest();
    eng::FrameStats off, on;
    eng::RgbaImage plain = Render(&off);
    eng::DevTools& tools = frame().devtools();
    EXPECT_FALSE(tools.shown);
    tools.shown = true;
    eng::Camera* cam = eng::Camera::main(world());
    ASSERT_NE(cam, nullptr);
    // Remembered before the overlay opens, to show later that drawing a field's editor does not
    // write a value back to the component.
    float fov = cam->fieldOfView;
    eng::Vec3 camPos = cam->gameObject().transform().localPosition();
    // One object of each kind of component in the scene.
    for (const char* name :
         {"Main Camera", "Sun", "Ground", "Interface", "Caption", "Button", "Touch Controls", "Hero"}) {
        SCOPED_TRACE(name);
        eng::GameObject* obj = world().Find(name);
        ASSERT_NE(obj, nullptr);
        // Selecting an object makes the overlay show its components, so each pass draws the fields
        // of another kind. The selection must still be there after the draw.
        tools.Select(obj);
        Render(&on);
        EXPECT_EQ(tools.selected(), obj);
    }
    // Taken with the last object of the loop still selected. The statistics in on now describe
    // this image and are compared with those from before the overlay was opened.
    eng::RgbaImage shown = Render(&on);
    EXPECT_EQ(on.scene.drawCalls, off.scene.drawCalls) << "the overlay does not change the scene";
    EXPECT_GT(on.interfaceDrawCalls, off.interfaceDrawCalls);
    EXPECT_FLOAT_EQ(cam->fieldOfView, fov) << "showing fields does not write them";
    EXPECT_EQ(cam->gameObject().transform().localPosition(), camPos);
    // The overlay's panel is drawn at the left below the game's status display (the top
    // 130 interface units), which stays clear.
    const int top = int(130 * eng::gui::ScaleFor(kW, kH));
    // Counts changed pixels in columns 20 to 159 of the rows from y0 up to but not including y1.
    // At half size top is 65, so the panel is looked for in rows 85 to 184, where more than 7000
    // of the 14000 pixels must differ, and rows 0 to 64 must be identical.
    auto changedIn = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 20; x < 160; ++x) n += Luma(plain.At(x, y)) != Luma(shown.At(x, y));
        return n;
    };
    EXPECT_GT(changedIn(top + 20, top + 120), 100 * 140 / 2) << "the overlay's panel is drawn at the left";
    EXPECT_EQ(changedIn(0, top), 0) << "the status display's corner is clear";

    EXPECT_FALSE(tools.editable()) << "fields are read-only while the game runs";
    tools.paused = true;
    EXPECT_TRUE(tools.editable());
    // Taken back before the time scale is set to 0, so each of the two ways to pause is shown to
    // allow editing by itself.
    tools.paused = false;
    world().time.timeScale = 0;
    EXPECT_TRUE(tools.editable()) << "and editable while the game is paused";
}

TEST(GlesScreenshotTest, TheSceneRendersTheSameWayOnAGles30Context) {
    eng::GlWindowOptions o;
    o.hidden = true;
    o.width = kW;
    o.height = kH;
    o.glesOnly = true;
    std::string error;
    auto window = eng::GlWindow::Create(o, &error);
    // A machine that cannot create such a context skips the test and shows the reason; the checks
    // after this line count as real failures.
    if (!window) GTEST_SKIP() << "no GLES 3.0 context available: " << error;
    ASSERT_TRUE(window->gles());
    auto world = test::MakeWorld();
    ASSERT_TRUE(world->LoadScene(std::string_view("RenderTest")));
    world->screen.width = kW;
    world->screen.height = kH;
    world->Step(1.0f / 60);
    eng::RgbaImage img;
    {
        // The frame and the offscreen target end with this block, while the window and its context
        // still exist. The image is declared outside because the checks below need it.
        eng::GlFrame frame(*world, 1.0f);
        ASSERT_TRUE(frame.renderer().gles());
        eng::GlOffscreen target(kW, kH);
        // Bound before the draw so that the frame goes into the offscreen target, which is then
        // read back.
        target.Bind();
        frame.Draw(kW, kH, 1.0f / 60);
        img = target.Read();
    }
    eng::Camera* cam = eng::Camera::main(*world);
    ASSERT_NE(cam, nullptr);
    Vec3 s = cam->WorldToScreenPoint({-4, 0, 1});
    // The same flip from screen y to image row as in PixelOf, which belongs to the other fixture.
    const uint8_t* ground = img.At(int(s.x), kH - 1 - int(s.y));
    EXPECT_GT(ground[1], ground[0] + 10) << "grass is green on GLES too";
    EXPECT_GT(ground[1], ground[2] + 10);
}

TEST(WindowScreenshotTest, ScreenshotOptionWritesThePngOfTheRequestedFrame) {
    auto world = test::MakeWorld();
    ASSERT_TRUE(world->LoadScene(std::string_view("RenderTest")));
    // One file per process: other test runs on this machine use the same folder.
    std::string path =
        (std::filesystem::temp_directory_path() / ("arpg_render_test_shot_" + std::to_string(getpid()) + ".png"))
            .string();
    // Removes a file left by an earlier run, which could otherwise pass for this run's screenshot.
    // When there is no such file, the call just returns false.
    std::filesystem::remove(path);
    eng::WindowOptions o;
    o.width = 320;
    o.height = 200;
    o.screenshotPath = path;
    o.frames = 3;
    int code = eng::RunWindowed(*world, o);
    // Skips only if the last log line begins with this message, since find must return 0. A
    // nonzero code for another reason goes on to fail the assertion below.
    if (code != 0 && !world->log.lines().empty() && world->log.lines().back().text.find("cannot open a window") == 0)
        GTEST_SKIP() << world->log.lines().back().text;
    ASSERT_EQ(code, 0);
    EXPECT_EQ(world->time.frameCount, 3);
    int w = 0, h = 0, n = 0;
    // Asks for three channels whatever the file holds, so the buffer is w * h * 3 bytes; n
    // receives the file's own channel count.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "a readable PNG";
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    long sum = 0;
    for (int i = 0; i < w * h * 3; ++i) sum += px[i];
    // The average over all channels. For 320 x 200 there are 192000 values, and their sum is at
    // most 48960000, which fits even a 32-bit long.
    EXPECT_GT(sum / (long(w) * h * 3), 30) << "not a blank image";
    stbi_image_free(px);
    std::filesystem::remove(path);
}

}  // namespace

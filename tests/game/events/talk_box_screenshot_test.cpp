// A dialogue page rendered by the GL backend on a phone-sized screen and on the desktop
// window: the box, its text and the speaker's name grow with the screen's height, so the
// text reads the same. Skipped with a message where no display or GL exists. With
// ARPG_SHOT_DIR set, the frames are written there as PNGs to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/events/dialogue.h"
#include "tests/support/offscreen.h"

namespace {

template <int W, int H>
class TalkBoxShot : public test::OffscreenTest {
protected:
    TalkBoxShot() : OffscreenTest(W, H) {}

    // Opens a typed-out page of the shipped look and returns the drawn first line.
    const eng::DrawRecord* OpenPage() {
        world().screen.width = W;
        world().screen.height = H;
        eng::GameObject& o = Spawn(R"({"name": "Mara", "components": [{"type": "DialogueC", "fields": {
            "speakerName": "Mara", "textWindow": "texture:talk/box", "portrait": "texture:talk/portrait_mara",
            "textStyle": "style:default/dialogueLine", "nameStyle": "style:default/dialogueName",
            "message": [{"textLine1": "Fresh flowers! Roses from the castle garden,",
                         "textLine2": "daisies from the meadow past the camp."}]}}]})");
        auto& d = *o.GetComponent<game::Dialogue>();
        eng::GameObject& hero = world().CreateObject("Hero");
        d.player = &hero;
        d.enter = true;
        d.NextPage();
        Seconds(7);
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->caption == "Fresh flowers! Roses from the castle garden,") return r;
        return nullptr;
    }
    // Bright text pixels inside `r` (from the top-left) over the dark box.
    int TextPixels(const eng::RgbaImage& img, const eng::Rect& r) {
        int bright = 0;
        for (float y = r.y; y < r.y + 40 * float(H) / 720; y += 1)
            for (float x = r.x; x < r.x + r.width; x += 1) bright += Luma(At(img, {x, float(H) - y, 0})) > 180;
        return bright;
    }
    void Save(const eng::RgbaImage& img, const char* name) {
        if (const char* dir = std::getenv("ARPG_SHOT_DIR")) eng::WritePng(std::string(dir) + "/" + name, img);
    }
};

using PhoneShot = TalkBoxShot<2400, 1080>;
using DesktopShot = TalkBoxShot<1280, 720>;

TEST_F(PhoneShot, OnA2400By1080ScreenThePageIsScaledByOneAndAHalfAndItsTextIsDrawn) {
    if (IsSkipped()) return;
    const eng::DrawRecord* line = OpenPage();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fontSize, 30) << "20 px at 720 lines, 30 at 1080";
    EXPECT_FLOAT_EQ(line->rect.width, 750);
    EXPECT_FLOAT_EQ(line->rect.y, 1080 - 300 * 1.5f);
    EXPECT_FLOAT_EQ(line->rect.x, 1200 - 263 * 1.5f);
    const eng::RgbaImage img = Render();
    Save(img, "dialogue_2400x1080.png");
    EXPECT_GT(TextPixels(img, line->rect), 400) << "the line's letters show over the box";
}

TEST_F(DesktopShot, OnTheDesktopWindowThePageKeepsItsWrittenSize) {
    if (IsSkipped()) return;
    const eng::DrawRecord* line = OpenPage();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->fontSize, 20);
    EXPECT_FLOAT_EQ(line->rect.y, 720 - 300);
    const eng::RgbaImage img = Render();
    Save(img, "dialogue_1280x720.png");
    EXPECT_GT(TextPixels(img, line->rect), 200);
}

}  // namespace

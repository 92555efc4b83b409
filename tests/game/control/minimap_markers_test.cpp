// The minimap's markers: the hero as a gold dot with a pointer ahead of it where it
// faces, each monster inside the minimap as a red dot, nothing for one outside it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/interface.h"
#include "tests/support/fixture.h"

namespace {

class MinimapMarkersTest : public test::WorldTest {
protected:
    // Marker rectangles drawn this frame with the red (monster) or gold (hero) tint.
    std::vector<eng::Rect> Marks(bool monsters) {
        std::vector<eng::Rect> out;
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->texture == "ui/white" && (r->color.g < 0.5f) == monsters) out.push_back(r->rect);
        return out;
    }
};

TEST_F(MinimapMarkersTest, TheHeroAndTheMonstersInsideAreMarkedAndThePointerShowsTheHerosFacing) {
    Spawn(R"({"name": "Hero", "tag": "Player", "transform": {"rotation": [0, 90, 0]}})");
    Spawn(R"({"name": "Near", "tag": "Enemy", "transform": {"position": [0, 0, 5]}})");
    Spawn(R"({"name": "Far", "tag": "Enemy", "transform": {"position": [0, 0, 60]}})");
    world().Instantiate(world().templates().TryGet("cameras/MinimapCamera"), {0, 20, 0}, eng::Euler(90, 0, 0));
    Seconds(0.3f);  // the camera takes its hero after 0.1 s
    const std::vector<eng::Rect> hero = Marks(false), monsters = Marks(true);
    ASSERT_EQ(hero.size(), 3u) << "the dot and its pointer";
    EXPECT_EQ(monsters.size(), 1u) << "only the monster inside the minimap";
    // Facing +X (yaw 90): the pointer lies to the right of the dot, at the same height.
    const float dotX = hero[0].x + hero[0].width / 2, tipX = hero[2].x + hero[2].width / 2;
    EXPECT_GT(tipX, dotX + 5);
    EXPECT_NEAR(hero[2].y + hero[2].height / 2, hero[0].y + hero[0].height / 2, 1);
    // The monster 5 m north of the hero is drawn above it.
    EXPECT_LT(monsters[0].y, hero[0].y);
}

}  // namespace

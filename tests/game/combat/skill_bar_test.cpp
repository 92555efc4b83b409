// The skill shortcuts of the heads-up display on the shipped hero: icons, keys and
// costs; a shade while a cast runs; dim icons without the mana; none with touch controls.
#include "game/combat/skill_bar.h"

#include "engine/input/input.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

class SkillBarTest : public test::WorldTest {
protected:
    void SetUp() override {
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
        hero_ = world().Instantiate(world().templates().TryGet("heroes/HeroStick"), {0, 0.05f, 0}, eng::kIdentity);
        ASSERT_NE(hero_, nullptr);
        Frames(2);
    }
    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    // Tints of the shade texture drawn this frame.
    int Shades() {
        int n = 0;
        for (const eng::DrawRecord* r : drawn().records()) n += r->texture == "ui/white" && r->color.r == 0;
        return n;
    }
    eng::GameObject* hero_ = nullptr;
};

TEST_F(SkillBarTest, ShowsEachShortcutsIconKeyAndCostAndShadesThemWhileACastRuns) {
    for (const char* text : {"1", "2", "3", "10 MP", "15 MP", "20 MP"})
        EXPECT_NE(drawn().Find(eng::DrawKind::Label, text), nullptr) << text;
    EXPECT_NE(drawn().FindByTexture(eng::DrawKind::Texture, "skills/flame_shot"), nullptr);
    EXPECT_EQ(Shades(), 0);

    world().Get<eng::Input>().KeyDown("1");
    Frames(2);
    EXPECT_EQ(Shades(), 3) << "every shortcut waits while the cast runs";
    world().Get<eng::Input>().KeyUp("1");
    Seconds(2);
    EXPECT_EQ(Shades(), 0);
}

TEST_F(SkillBarTest, AShortcutWithoutTheManaIsDimAndTouchControlsTakeThePlace) {
    hero_->GetComponent<game::StatusC>()->mana = 12;  // enough for 10, not for 15 or 20
    Frames(1);
    int dim = 0;
    for (const eng::DrawRecord* r : drawn().records())
        dim += r->texture.rfind("skills/", 0) == 0 && r->color.r < 1;
    EXPECT_EQ(dim, 2);

    world().Get<eng::Input>().SetTouchControlsShown(true);
    Frames(1);
    EXPECT_EQ(drawn().Find(eng::DrawKind::Label, "10 MP"), nullptr);
}

}  // namespace

/*
 * Walks a hero up to a notice board and away again, with the shipped templates for both. In range,
 * the board offers itself to the hero's attack trigger as the object to activate; "e" then draws
 * its lines as labels, and leaving range clears both the offer and the text.
 */
#include "game/world/notice_board.h"

#include "engine/input/input.h"
#include "engine/ui/interface.h"
#include "game/combat/attack_trigger.h"
#include "tests/support/fixture.h"

namespace {

class NoticeBoardTest : public test::WorldTest {
protected:
    const eng::DrawRecord* Said(std::string_view text) {
        return world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, text);
    }
    void Press(const char* key) {
        world().Get<eng::Input>().KeyDown(key);
        Frames(1);
        world().Get<eng::Input>().KeyUp(key);
        Frames(1);
    }
};

TEST_F(NoticeBoardTest, WalkingUpOffersThePromptEReadsItAndWalkingAwayEndsBoth) {
    // The box is 1 high and centred at -0.5, so its top lies at height 0, just under the hero's
    // 0.05.
    Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
              "components": [{"type": "BoxCollider", "fields": {"size": [100, 1, 100]}}]})");
    eng::GameObject* board = world().Instantiate(world().templates().TryGet("props/NoticeBoard"), {0, 0, 0},
                                                 eng::kIdentity);
    ASSERT_NE(board, nullptr);
    board->GetComponent<game::NoticeBoardC>()->lines = {"Slimes past the gate"};
    eng::GameObject* hero =
        world().Instantiate(world().templates().TryGet("heroes/HeroStick"), {0, 0.05f, -6}, eng::kIdentity);
    auto& attack = *hero->GetComponent<game::AttackTriggerC>();
    Frames(5);
    EXPECT_FALSE(attack.actvateObj);

    // The hero is placed, not walked, so a few frames must pass before the trigger notices the
    // board.
    hero->transform().SetPosition({0, 0.05f, -1.4f});  // in front of the board
    Frames(3);
    EXPECT_EQ(attack.actvateObj.get(), board);
    EXPECT_EQ(attack.buttonText, "Read the notice");
    Press("e");
    EXPECT_NE(Said("Slimes past the gate"), nullptr);

    hero->transform().SetPosition({0, 0.05f, -8});
    Frames(3);
    EXPECT_FALSE(attack.actvateObj);
    EXPECT_EQ(Said("Slimes past the gate"), nullptr);
}

}  // namespace

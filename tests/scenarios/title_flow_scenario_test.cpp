// The whole flow of a new game, played only through keys and clicks: the splash fades
// into the title; a new game in the first slot with a typed name and the second
// character; the hero starts in the classroom, walks through the teleporters into the
// city and on to the base camp, saves there through the pause menu and quits to the
// title; "Load Game" brings it back where it saved; then it walks into the arena, falls
// to the monsters, and "Retry" brings back the same character with the death
// snapshot's level, bag and name.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/items/inventory.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

class Player : public scenario::KeyPlayer {
public:
    using KeyPlayer::KeyPlayer;

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // Plays (walking nowhere) until `done`, at most `seconds`.
    template <class F>
    bool Until(F done, float seconds) {
        walking_ = false;
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // The control drawn with this caption, or with this style when `byStyle`.
    const eng::DrawRecord* Drawn(std::string_view name, bool byStyle = false) {
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if ((byStyle ? r->styleName : r->caption) == name) return r;
        return nullptr;
    }
    bool Click(std::string_view name, bool byStyle = false) {
        const eng::DrawRecord* r = Drawn(name, byStyle);
        if (!r) return false;
        Run(eng::InputSession().Click(r->ScreenCenter(world_.screen)).Frame());
        return true;
    }
    // Closes the advert card shown as the pause menu or the game-over screen opens.
    void CloseAdvert() {
        Frames(1);
        if (world_.Get<eng::AdvertService>().showing()) Click("Close");
        Frames(1);
    }
    void Press(std::string_view key) { Run(eng::InputSession().PressKey(key)); }
    void Type(std::string_view text) { Run(eng::InputSession().Text(text).Frame()); }

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    game::StatusC& status() { return *hero()->GetComponent<game::StatusC>(); }

    // Walks along the navigation mesh to `goal` (or, with `leaving`, until that scene is
    // left), at most `seconds`; then stands.
    bool WalkTo(eng::Vec3 goal, float seconds, const std::string& leaving = {}) {
        goal_ = goal;
        walking_ = true;
        repath_ = 0;
        bool arrived = false;
        for (int i = 0; i < int(seconds * 60) && !arrived; ++i) {
            if (!leaving.empty()) {
                arrived = world_.activeScene() != leaving;
            } else if (eng::GameObject* h = hero()) {
                eng::Vec3 d = goal - h->transform().position();
                d.y = 0;
                arrived = glm::length(d) < 0.8f;
            }
            if (!arrived) Step();
        }
        walking_ = false;
        Step();
        return arrived;
    }

private:
    eng::Vec3 goal_{0};
    bool walking_ = false;
    int repath_ = 0;

    void Run(eng::InputSession in) { eng::InputPlayer(std::move(in)).Run(world_); }
    void Decide(eng::InputSession& in) override {
        eng::GameObject* h = hero();
        if (!walking_ || !h) return Hold(in, {});
        const eng::Vec3 at = h->transform().position();
        if (--repath_ <= 0) {
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at, goal_, path_);
        }
        Hold(in, Steer(NextCorner(at, goal_) - at));
    }
};

TEST(TitleFlowScenario, ANewGameTravelsSavesLoadsDiesAndRetries) {
    auto owned = test::MakeWorld(5);
    eng::World& world = *owned;
    ASSERT_TRUE(world.LoadScene(world.buildScenes().front()));
    Player p(world);
    ASSERT_EQ(world.activeScene(), "splash");
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "Title"; }, 4.0f));
    EXPECT_GT(world.time.time, 3.4f) << "fade in, hold, fade out";

    // New game: the first slot ("SLOT 1", keys ending in 0), the name typed over the
    // default, the second character.
    p.Frames(2);
    ASSERT_TRUE(p.Click("OK")) << "the first run's card about adverts";
    EXPECT_TRUE(world.Get<eng::AdvertService>().initialized());
    ASSERT_TRUE(p.Click("Start Game", true));
    ASSERT_TRUE(p.Click("SLOT 1"));
    p.Frames(1);
    ASSERT_TRUE(p.Click("PLAYER"));
    for (int i = 0; i < 6; ++i) p.Press("backspace");
    p.Type("Mira");
    ASSERT_TRUE(p.Click(">", true));
    ASSERT_TRUE(p.Click("Done", true));
    p.Frames(2);
    ASSERT_EQ(world.activeScene(), "Classroom");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().characterName, "Mira");
    EXPECT_EQ(p.status().playerID, 1);
    EXPECT_NE(p.hero()->transform().Find("Garb"), nullptr) << "the mage's look";
    EXPECT_EQ(world.FindGameObjectsWithTag("MainCamera").size(), 1u);

    // Through the door into the city, then through the gate to the camp.
    ASSERT_TRUE(p.WalkTo(world.Find("Door To City")->transform().position(), 10, "Classroom"))
        << "stuck at " << p.hero()->transform().position().x << ", " << p.hero()->transform().position().z;
    p.Frames(2);
    ASSERT_EQ(world.activeScene(), "City");
    EXPECT_LT(glm::length(p.hero()->transform().position() - world.Find("FromClassroom")->transform().position()),
              0.5f);
    ASSERT_TRUE(p.WalkTo(world.Find("Gate To Camp")->transform().position(), 40, "City"));
    p.Frames(2);
    ASSERT_EQ(world.activeScene(), "BaseCamp");
    ASSERT_TRUE(p.WalkTo({30, 0, 0}, 10));

    // Save through the pause menu, then quit to the title.
    p.Press("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Save Game", true));
    EXPECT_FALSE(world.Get<eng::AdvertService>().showing());
    EXPECT_EQ(world.Get<eng::PrefStore>().GetInt("PreviousSave0"), 10) << "the first slot's keys end in 0";
    const eng::Vec3 saved = p.hero()->transform().position();
    p.Press("escape");
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Quit Game", true));
    p.Frames(2);
    ASSERT_EQ(world.activeScene(), "Title");
    EXPECT_EQ(p.hero(), nullptr);

    // Continue the first slot: it stands where it saved.
    ASSERT_TRUE(p.Click("Load Game", true));
    ASSERT_TRUE(p.Click("Mira\nLevel 1"));
    ASSERT_TRUE(p.Until([&] { return world.activeScene() == "BaseCamp"; }, 2));
    p.Frames(3);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_LT(glm::length(p.hero()->transform().position() - saved), 0.5f);
    EXPECT_EQ(p.status().characterName, "Mira");

    // A red potion drunk from the inventory panel, so the bag is no longer the template's.
    auto* bag = p.hero()->GetComponent<game::InventoryC>();
    ASSERT_NE(bag, nullptr);
    const int potions = bag->itemQuantity[0];
    ASSERT_GT(potions, 0);
    p.Press("i");
    const auto* set = p.hero()->GetComponent<game::UiMasterC>();
    ASSERT_TRUE(set && set->ev);
    eng::Transform* row = set->ev->transform().Find("Inventory/Frame/ItemIcon0");
    ASSERT_NE(row, nullptr);
    const eng::Rect r = row->gameObject().GetComponent<eng::RectTransform>()->screenRect();
    eng::InputPlayer(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame()).Run(world);
    p.Press("i");
    ASSERT_EQ(bag->itemQuantity[0], potions - 1);
    const std::vector<int> carried = bag->itemQuantity;

    // Into the arena, where the ogres are, and no fighting back.
    const int level = p.status().level;
    p.WalkTo({-7, 0, 42}, 40);
    ASSERT_TRUE(p.Until([&] { return p.hero() == nullptr; }, 120)) << "the monsters bring the hero down";
    ASSERT_TRUE(p.Until([&] { return world.Get<eng::AdvertService>().showing(); }, 4))
        << "the game-over screen's advert";
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Retry", true));
    p.Frames(2);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(world.activeScene(), "BaseCamp");
    EXPECT_EQ(p.status().characterName, "Mira");
    EXPECT_EQ(p.status().playerID, 1);
    EXPECT_EQ(p.status().level, level);
    EXPECT_EQ(p.hero()->GetComponent<game::InventoryC>()->itemQuantity, carried) << "the snapshot's bag";
    EXPECT_EQ(p.status().health, p.status().maxHealth);
    EXPECT_NE(p.hero()->transform().Find("Garb"), nullptr);
    // The save recorded its position in this scene during this run: the retry starts there.
    EXPECT_LT(glm::length(p.hero()->transform().position() - saved), 0.6f);
}

}  // namespace

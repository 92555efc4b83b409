// The whole flow of a new game, played only through keys and clicks: the splash fades
// into the title; a new game in the first slot with a typed name and the second
// character; the hero starts in the classroom, walks through the teleporters into the
// city and on to the base camp, saves there through the pause menu and quits to the
// title; "Load Game" brings it back where it saved; then it walks into the arena, falls
// to the monsters, and "Retry" brings back the same character with the death
// snapshot's level and name.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

class Player {
public:
    explicit Player(eng::World& world) : world_(world) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Run(eng::InputSession().Frame());
    }
    void Seconds(float s) { Frames(int(s * 60)); }
    // Waits (releasing every key) until `done`, at most `seconds` of play.
    template <class F>
    bool Until(F done, float seconds) {
        Hold({});
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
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

    // Walks along the navigation mesh until the scene changes or `goal` is reached.
    bool WalkTo(eng::Vec3 goal, float seconds, const std::string& leaving = {}) {
        std::vector<eng::Vec3> path;
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (!leaving.empty() && world_.activeScene() != leaving) return Hold({}), true;
            eng::GameObject* h = hero();
            if (!h) return Hold({}), false;
            eng::Vec3 at = h->transform().position();
            eng::Vec3 d = goal - at;
            d.y = 0;
            if (leaving.empty() && glm::length(d) < 0.8f) return Hold({}), true;
            if (i % 20 == 0) {
                path.clear();
                world_.Get<eng::NavWorld>().CalculatePath(at, goal, path);
            }
            eng::Vec3 next = goal;
            for (const eng::Vec3& c : path) {
                eng::Vec3 e = c - at;
                e.y = 0;
                if (glm::length(e) > 0.6f) {
                    next = c;
                    break;
                }
            }
            Hold(Steer(next - at));
        }
        Hold({});
        return false;
    }

private:
    eng::World& world_;
    std::set<std::string> held_;

    void Run(eng::InputSession in) { eng::InputPlayer(std::move(in)).Run(world_); }
    // Presses and releases what differs from the keys held, and runs a frame.
    void Hold(const std::set<std::string>& keys) {
        eng::InputSession in;
        for (const std::string& k : held_)
            if (!keys.count(k)) in.KeyUp(k);
        for (const std::string& k : keys)
            if (!held_.count(k)) in.KeyDown(k);
        held_ = keys;
        Run(std::move(in.Frame()));
    }
    // The keys that walk along `dir`, relative to the main camera's heading.
    std::set<std::string> Steer(eng::Vec3 dir) {
        eng::GameObject* cam = world_.FindWithTag("MainCamera");
        eng::Vec3 f = cam ? cam->transform().forward() : eng::Vec3(0, 0, 1);
        f.y = 0;
        f = glm::length(f) < 1e-3f ? eng::Vec3(0, 0, 1) : glm::normalize(f);
        const eng::Vec3 r{f.z, 0, -f.x};
        dir.y = 0;
        if (glm::length(dir) < 1e-3f) return {};
        dir = glm::normalize(dir);
        const float v = glm::dot(dir, f), x = glm::dot(dir, r);
        std::set<std::string> keys;
        if (v > 0.38f) keys.insert("w");
        if (v < -0.38f) keys.insert("s");
        if (x > 0.38f) keys.insert("d");
        if (x < -0.38f) keys.insert("a");
        return keys;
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
    EXPECT_LT(glm::length(p.hero()->transform().position() - world.Find("FromClassroom")->transform().position()), 0.5f);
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

    // Into the arena, where the ogres are, and no fighting back.
    const int level = p.status().level;
    p.WalkTo({-7, 0, 42}, 40);
    ASSERT_TRUE(p.Until([&] { return p.hero() == nullptr; }, 120)) << "the monsters bring the hero down";
    ASSERT_TRUE(p.Until([&] { return p.Drawn("Retry", true) != nullptr; }, 4));
    p.CloseAdvert();
    ASSERT_TRUE(p.Click("Retry", true));
    p.Frames(2);
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(world.activeScene(), "BaseCamp");
    EXPECT_EQ(p.status().characterName, "Mira");
    EXPECT_EQ(p.status().playerID, 1);
    EXPECT_EQ(p.status().level, level);
    EXPECT_EQ(p.status().health, p.status().maxHealth);
    EXPECT_NE(p.hero()->transform().Find("Garb"), nullptr);
    // The save recorded its position in this scene during this run: the retry starts there.
    EXPECT_LT(glm::length(p.hero()->transform().position() - saved), 0.6f);
}

}  // namespace

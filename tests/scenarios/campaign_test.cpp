// The whole campaign in one run, as a player plays it: from the splash through every
// chapter in turn, on the hero the last chapter left, with the world checked at each
// chapter's end and not one warning line in the log. The run's input is recorded to a
// file in the recording format, read back and replayed into a fresh world with the same
// seed and fresh prefs: the world's hash and the hero come out the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/core/hash.h"
#include "engine/platform/prefs.h"
#include "game/combat/status.h"
#include "game/companions/spawn_partner.h"
#include "game/items/inventory.h"
#include "tests/scenarios/campaign_chapters.h"
#include "tests/support/fixture.h"

namespace campaign {
namespace {

constexpr uint64_t kSeed = 11;

// What a run leaves: the world's hash, the hero (while there is one) and what the
// current slot has saved of it (the ending saves it, then leaves the hero behind).
struct Outcome {
    uint64_t hash = 0;
    std::string scene;
    int level = 0, exp = 0, cash = 0, weapon = 0;
    eng::Vec3 position{0};
    std::vector<int> items, equipment;
    int savedLevel = 0, savedExp = 0, savedCash = 0, ended = 0;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* out) {
    *out << o.scene << ", level " << o.level << " exp " << o.exp << ", cash " << o.cash << ", weapon " << o.weapon
         << ", at " << o.position.x << " " << o.position.y << " " << o.position.z << ", " << o.items.size()
         << " item slots; saved level " << o.savedLevel << " exp " << o.savedExp << " cash " << o.savedCash
         << ", ended " << o.ended << "; hash " << o.hash;
}

Outcome Read(eng::World& world) {
    Outcome o;
    o.hash = eng::HashWorld(world);
    o.scene = world.activeScene();
    if (eng::GameObject* hero = game::FindHero(world)) {
        const auto& s = *hero->GetComponent<game::StatusC>();
        const auto& bag = *hero->GetComponent<game::InventoryC>();
        o.level = s.level, o.exp = s.exp, o.position = hero->transform().position();
        o.cash = bag.cash, o.weapon = bag.weaponEquip, o.items = bag.itemQuantity, o.equipment = bag.equipment;
    }
    const auto& prefs = world.Get<eng::PrefStore>();
    const std::string slot = std::to_string(prefs.GetInt("SaveSlot"));
    o.savedLevel = prefs.GetInt("PlayerLevel" + slot), o.savedExp = prefs.GetInt("PlayerEXP" + slot);
    o.savedCash = prefs.GetInt("Cash" + slot), o.ended = prefs.GetInt("Campaign.Ended" + slot);
    return o;
}

// Runs one chapter and reports what it cost.
template <class Chapter>
void Timed(const char* name, Player& p, Chapter chapter) {
    eng::World& world = p.world();
    const float gameStart = world.time.time;
    const int frameStart = world.time.frameCount;
    const auto wallStart = std::chrono::steady_clock::now();
    chapter(p);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf("[ campaign ] %s: %.1f s of game time, %d frames, %.2f s of wall time\n", name,
                world.time.time - gameStart, world.time.frameCount - frameStart, wall);
}

// Chapter 1 ends in the camp with the school's friendships and the flour run behind it.
void CheckSchoolEnd(Player& p) {
    eng::World& world = p.world();
    auto& prefs = world.Get<eng::PrefStore>();
    EXPECT_EQ(world.activeScene(), "BaseCamp");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_EQ(p.status().characterName, "Aki");
    EXPECT_EQ(prefs.GetInt("LoveErica"), 1);
    EXPECT_EQ(prefs.GetInt("LoveKaoru"), 1);
    EXPECT_TRUE(p.Cleared(19)) << "The Cupboard";
    EXPECT_TRUE(p.Taken(20)) << "A Letter for the Camp, for Vale";
    EXPECT_TRUE(p.Cleared(12)) << "Oskar's flour";
    EXPECT_EQ(p.bag().weaponEquip, 2) << "the spear worn";
    EXPECT_TRUE(p.InBag(8)) << "the steel sword made at the workbench";
    EXPECT_TRUE(p.status().level > 1 || p.status().exp > 0) << "the cupboard's slimes gave experience";
}

// Chapter 2 ends in the city, strong enough for the castle, with Vale's chain done, the
// letter delivered and a companion along.
void CheckCampEnd(Player& p) {
    EXPECT_EQ(p.world().activeScene(), "City");
    ASSERT_NE(p.hero(), nullptr);
    EXPECT_GE(p.status().level, 6);
    for (int quest : {1, 2, 3, 9}) EXPECT_TRUE(p.Cleared(quest)) << "Vale's quest " << quest;
    EXPECT_TRUE(p.Taken(20));
    EXPECT_EQ(p.quests().CheckQuestProgress(20), 1) << "the letter read by Vale";
    const auto* party = p.hero()->GetComponent<game::SpawnPartnerC>();
    ASSERT_NE(party, nullptr);
    EXPECT_TRUE(std::any_of(party->currentPartner.begin(), party->currentPartner.end(),
                            [](const auto& member) { return bool(member); }))
        << "a hired companion";
}

void CheckLetterReported(Player& p) {
    EXPECT_EQ(p.world().activeScene(), "City");
    EXPECT_TRUE(p.Cleared(20));
}

// The last chapter ends on the title, the hero left behind and the slot saved as finished.
void CheckEnding(Player& p) {
    eng::World& world = p.world();
    const auto& prefs = world.Get<eng::PrefStore>();
    const std::string slot = std::to_string(prefs.GetInt("SaveSlot"));
    EXPECT_EQ(world.activeScene(), "Title");
    EXPECT_EQ(p.hero(), nullptr);
    EXPECT_EQ(prefs.GetInt("Campaign.Ended" + slot), 1);
    EXPECT_EQ(prefs.GetString("Name" + slot), "Aki");
    EXPECT_GE(prefs.GetInt("PlayerLevel" + slot), 6);
}

TEST(Campaign, PlayedFromTheSplashThroughEveryChapterWithNoWarningAndReplayedToTheSameWorld) {
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("campaign_" + std::to_string(getpid()) + ".arpg-input");
    Outcome played;
    {
        auto world = test::MakeWorld(kSeed);
        ASSERT_TRUE(world->LoadScene(world->buildScenes().front()));
        std::ofstream out(file);
        eng::InputRecorder recorder(*world, kSeed);
        recorder.sink = [&out](std::string_view text) { out.write(text.data(), std::streamsize(text.size())); };
        Player p(*world);
        struct Chapter {
            const char* name;
            void (*play)(Player&);
            void (*check)(Player&);
        };
        for (const Chapter& c : {Chapter{"school", PlaySchool, CheckSchoolEnd}, Chapter{"camp", PlayCamp, CheckCampEnd},
                                 Chapter{"letter", ReportToNadia, CheckLetterReported},
                                 Chapter{"castle and ending", PlayCastleAndEnding, CheckEnding}}) {
            Timed(c.name, p, c.play);
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << c.name;
            c.check(p);
        }
        EXPECT_TRUE(p.NoWarnings());
        played = Read(*world);
    }

    std::printf("[ campaign ] recording: %ju bytes\n", std::uintmax_t(std::filesystem::file_size(file)));
    const auto wallStart = std::chrono::steady_clock::now();
    eng::InputSession session = eng::InputSession::ReadFile(file.string());
    EXPECT_EQ(session.seed, kSeed);
    auto world = test::MakeWorld(session.seed);
    ASSERT_TRUE(world->LoadScene(world->buildScenes().front()));
    eng::InputPlayer(std::move(session)).Run(*world);
    const Outcome replayed = Read(*world);
    std::printf("[ campaign ] replay: %.2f s of wall time\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count());
    std::filesystem::remove(file);

    EXPECT_EQ(replayed, played);
}

}  // namespace
}  // namespace campaign

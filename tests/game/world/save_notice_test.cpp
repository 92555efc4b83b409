/*
 * Checks what the player is told when the save file is damaged, unusable or sound. Each test
 * prepares a store path, builds a whole world on it with Start, steps time with Run and looks for
 * the message among the drawn labels.
 */
#include "game/world/save_notice.h"

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "engine/platform/prefs.h"
#include "engine/ui/interface.h"
#include "game/register.h"
#include "tests/support/fixture.h"

namespace {

namespace fs = std::filesystem;

class SaveNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder. The
        // worlds are locals of the test bodies, so they are gone before TearDown removes it.
        dir_ = fs::temp_directory_path() / ("arpg_notice_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A world on the store file `file`, with the notice in it.
    std::unique_ptr<eng::World> Start(const fs::path& file) {
        auto world = std::make_unique<eng::World>(eng::WorldOptions{test::ContentFiles(), 1});
        world->log.echoLevel = eng::LogLevel::Error;
        eng::EngineOptions options;
        // The path has to be set before InstallEngine, which is handed these options.
        options.prefsPath = file.string();
        eng::InstallEngine(*world, options);
        game::Register(*world);
        world->CreateObject("Notice").AddComponent<game::SaveNoticeC>().showSeconds = 2;
        return world;
    }
    static const eng::DrawRecord* Said(eng::World& world, const std::string& text) {
        return world.Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, text);
    }
    static void Run(eng::World& world, float seconds) {
        // The step count is cut to a whole number: 0.5 s gives 30 steps and 2 s gives 120.
        for (int i = 0; i < int(seconds * 60); ++i) world.Step(1.0f / 60);
    }

    fs::path dir_;
};

TEST_F(SaveNoticeTest, ADamagedSaveFileIsReportedWithWhereItWasKeptForAFewSeconds) {
    const fs::path file = dir_ / "prefs.db";
    std::ofstream(file) << "this is not a save file, and it is long enough to look like one to a reader";
    auto world = Start(file);
    const std::string kept = world->Get<eng::PrefStore>().movedAsideTo();
    ASSERT_FALSE(kept.empty());
    ASSERT_TRUE(fs::exists(kept));
    Run(*world, 0.5f);
    EXPECT_NE(Said(*world, kept), nullptr);
    EXPECT_NE(Said(*world, "Your saved game could not be read. The old file was kept as:"), nullptr);
    // Together with the first half second this makes 2.5 s, past the notice's showSeconds of 2.
    Run(*world, 2);
    EXPECT_EQ(Said(*world, kept), nullptr);
}

TEST_F(SaveNoticeTest, ASaveFileThatCannotBeUsedIsReportedOnce) {
    // A regular file stands where the store's folder should be, so prefs.db can be neither opened
    // nor created below it.
    const fs::path notAFolder = dir_ / "file";
    std::ofstream(notAFolder) << "x";
    auto world = Start(notAFolder / "prefs.db");
    ASSERT_EQ(world->Get<eng::PrefStore>().saveStatus(), eng::PrefStore::SaveStatus::NotSaved);
    Run(*world, 0.5f);
    EXPECT_NE(Said(*world, "No save file could be used."), nullptr);
    Run(*world, 2);
    EXPECT_EQ(Said(*world, "No save file could be used."), nullptr);
    // A new component starts with fresh fields, so its silence shows that the telling is
    // remembered outside the first notice.
    world->CreateObject("Notice2").AddComponent<game::SaveNoticeC>();
    Run(*world, 0.5f);
    EXPECT_EQ(Said(*world, "No save file could be used."), nullptr) << "told once, not again in the next scene";
}

TEST_F(SaveNoticeTest, ASoundSaveFileSaysNothing) {
    const fs::path file = dir_ / "prefs.db";
    // The first world is destroyed at once, so the second opens a file that nobody else holds.
    Start(file).reset();  // creates a sound store
    auto world = Start(file);
    Run(*world, 0.5f);
    auto* notice = world->FindObjectsOfType<game::SaveNoticeC>()[0];
    EXPECT_FALSE(notice->visible());
}

}  // namespace

/*
 * Runs the pref store and the advert service inside a test world, where the world's own frames
 * drive them. No test calls EndFrame or BeginFrame itself, so a service left out of the frame loop
 * fails here.
 */
#include <gtest/gtest.h>

#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "tests/support/fixture.h"

namespace {

class PlatformInWorldTest : public test::WorldTest {};

TEST_F(PlatformInWorldTest, TheWorldHasAnInMemoryPrefStoreThatCommitsEachFrame) {
    auto& prefs = world().Get<eng::PrefStore>();
    EXPECT_FALSE(prefs.persistent());
    prefs.SetInt("SaveSlot", 3);
    EXPECT_EQ(prefs.pendingWrites(), 1u);
    Frames(1);
    EXPECT_EQ(prefs.pendingWrites(), 0u);
    EXPECT_EQ(prefs.GetInt("SaveSlot"), 3);
}

TEST_F(PlatformInWorldTest, AnAdvertRunsDownInRealTimeWhileTheGameIsPaused) {
    auto& ads = world().Get<eng::AdvertService>();
    int calls = 0;
    bool result = false;
    // Stops scaled time, so a countdown that followed it would stay at its full length.
    world().time.timeScale = 0;  // the pause menu pauses as it shows its advert
    ads.ShowRewarded([&](bool watched) {
        ++calls;
        result = watched;
    });
    Seconds(ads.rewardedSeconds - 0.5f);
    EXPECT_TRUE(ads.showing());
    EXPECT_NEAR(ads.secondsLeft(), 0.5f, 0.02f);
    Seconds(0.6f);
    EXPECT_FALSE(ads.showing());
    // Counts calls as well as the result, since a repeated report would leave result true.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(result);
}

}  // namespace

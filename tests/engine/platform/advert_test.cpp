/*
 * Shows advert cards, moves a clock by hand and checks what the service then reports. The fixture
 * owns the clock, the service built on it and a list of results; completions made by Record append
 * to that list, so its length shows how often a completion ran and its order shows which request
 * ended first. Time passes through Run alone, while Close ends a card between frames. The cases
 * cover the countdown, early closing, cards taking turns and rewarded requests that queue behind
 * the card on screen.
 */
#include "engine/platform/advert.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/time.h"

namespace {

// Drives the service as the world does: the clock moves, then BeginFrame.
class AdvertTest : public ::testing::Test {
protected:
    AdvertTest() : ads_(time_) {}

    // Rounding in the sum of dt can leave t a hair under the target, so the 1e-9 margin prevents
    // one extra frame. Run(2) makes 120 steps of 1/60 s, and Run(0) makes none.
    void Run(double seconds, double dt = 1.0 / 60.0) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            time_.unscaledTimeExact += dt;
            ads_.BeginFrame();
        }
    }
    eng::AdvertService::Completion Record() {
        return [this](bool watched) { results_.push_back(watched); };
    }

    // Must stay above ads_: members are built in declaration order, and the constructor hands this
    // clock to the service.
    eng::Time time_;
    eng::AdvertService ads_;
    std::vector<bool> results_;
};

struct RewardedCase {
    const char* name;
    double closeAt;  // fraction of the card's time; < 0: never closed
    bool watched;
};

class RewardedAdvertTest : public AdvertTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedAdvertTest, ReportsWatchedOnlyWhenLetRunToTheEnd) {
    ads_.ShowRewarded(Record());
    EXPECT_TRUE(results_.empty()) << "the request must return before the advert ends";
    ASSERT_TRUE(ads_.showing());
    EXPECT_EQ(ads_.kind(), eng::AdvertKind::Rewarded);
    EXPECT_FALSE(ads_.card().text.empty());

    if (GetParam().closeAt >= 0) {
        // A closeAt of 0 runs no frame, so Close arrives before the first BeginFrame; 0.95 leaves
        // a twentieth of the time unplayed.
        Run(GetParam().closeAt * ads_.rewardedSeconds);
        ads_.Close();
    }
    // Running on for a whole card's time after a close would expose a late second report, since
    // results_ must hold exactly one entry.
    Run(ads_.rewardedSeconds + 1);
    EXPECT_FALSE(ads_.showing());
    EXPECT_EQ(results_, std::vector<bool>{GetParam().watched});
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedAdvertTest,
                         ::testing::Values(RewardedCase{"RunsToTheEnd", -1, true},
                                           RewardedCase{"ClosedAtOnce", 0, false},
                                           RewardedCase{"ClosedJustBeforeTheEnd", 0.95, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(AdvertTest, ACardCountsDownItsDurationAndEndsOnTime) {
    ads_.ShowInterstitial();
    EXPECT_FLOAT_EQ(ads_.secondsLeft(), ads_.interstitialSeconds);
    EXPECT_FLOAT_EQ(ads_.duration(), ads_.interstitialSeconds);
    Run(2);
    EXPECT_NEAR(ads_.secondsLeft(), ads_.interstitialSeconds - 2, 1e-4);
    // Stops a tenth of a second short of the end; the next 0.2 s crosses it. Both margins are
    // wider than one frame of about 0.017 s.
    Run(ads_.interstitialSeconds - 2 - 0.1);
    EXPECT_TRUE(ads_.showing());
    Run(0.2);
    EXPECT_FALSE(ads_.showing());
    EXPECT_EQ(ads_.secondsLeft(), 0.0f);
    EXPECT_EQ(ads_.state(), eng::AdvertState::Idle);
}

TEST_F(AdvertTest, AnInterstitialCanBeClosedAndIsIgnoredWhileACardShows) {
    ads_.ShowInterstitial();
    const std::string first = ads_.card().text;
    Run(1);
    ads_.ShowInterstitial();  // ignored: the running card keeps its time
    EXPECT_NEAR(ads_.secondsLeft(), ads_.interstitialSeconds - 1, 1e-4);
    ads_.Close();
    EXPECT_FALSE(ads_.showing());
    ads_.Close();  // nothing to close
    ads_.ShowInterstitial();
    EXPECT_NE(ads_.card().text, first) << "cards take turns";
}

TEST_F(AdvertTest, ARewardedRequestWaitsForTheCardOnScreenAndGetsItsFullTime) {
    ads_.ShowInterstitial();
    ads_.ShowRewarded(Record());
    EXPECT_EQ(ads_.kind(), eng::AdvertKind::Interstitial);
    ads_.Close();  // closing the interstitial reports nothing and starts the rewarded card
    EXPECT_TRUE(results_.empty());
    ASSERT_TRUE(ads_.showing());
    EXPECT_EQ(ads_.kind(), eng::AdvertKind::Rewarded);
    EXPECT_FLOAT_EQ(ads_.secondsLeft(), ads_.rewardedSeconds);
    Run(ads_.rewardedSeconds + 0.1);
    EXPECT_EQ(results_, std::vector<bool>{true});
}

TEST_F(AdvertTest, ACallbackThatAsksForAnotherAdvertGetsItQueuedBehind) {
    ads_.ShowRewarded([this](bool watched) {
        results_.push_back(watched);
        // This request is made while Close is still reporting the first result. Record asks for
        // nothing further, so the chain stops at three cards.
        ads_.ShowRewarded(Record());
    });
    ads_.ShowRewarded(Record());  // queued second
    ads_.Close();                 // first: skipped; its callback queues a third
    EXPECT_EQ(results_, std::vector<bool>{false});
    // The extra 0.1 s ends the second card but barely starts the third, which is still there to be
    // closed.
    Run(ads_.rewardedSeconds + 0.1);  // second runs out
    EXPECT_EQ(results_, (std::vector<bool>{false, true}));
    ads_.Close();  // third: skipped
    EXPECT_EQ(results_, (std::vector<bool>{false, true, false}));
    EXPECT_FALSE(ads_.showing());
}

}  // namespace

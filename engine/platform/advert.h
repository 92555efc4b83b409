#pragma once
// The advertising service, offline: an "advert" is a card of the game's own (a
// tip about playing) shown over the game for a few seconds. Every request returns
// at once. A rewarded card reports through its callback whether the player let it
// run to the end (watched) or closed it early (skipped).
//
// The service keeps the state and the timing and is headless; the interface draws
// the current card from showing(), card(), secondsLeft() and duration(), and calls
// Close() from the card's close button. Cards count unscaled time, so they run
// down while the game is paused (the pause menu shows one as it pauses). The
// service does not pause the game itself.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace eng {

struct Time;

enum class AdvertKind { Interstitial, Rewarded };
enum class AdvertState { Idle, Showing };

struct AdvertCard {
    std::string title;
    std::string text;
};

class AdvertService : public System {
public:
    // Called with true when the card ran to the end, false when it was closed early.
    // It may outlive the requester: capture a Ref, not a pointer.
    using Completion = std::function<void(bool watched)>;

    // `time` is the world's clock and must outlive the service.
    explicit AdvertService(const Time& time);

    float interstitialSeconds = 5;  // how long a card stays up, in real seconds
    float rewardedSeconds = 10;

    // Nothing to fetch offline; records that the game's start-up did it. Requests
    // work without it.
    void Initialize() { initialized_ = true; }
    bool initialized() const { return initialized_; }

    // Ignored while a card is showing.
    void ShowInterstitial();
    // Shown now, or after the showing card (and those queued before it). The
    // callback runs exactly once, from BeginFrame or Close, never inside this call.
    // Requests still waiting when the world ends are dropped without a call.
    void ShowRewarded(Completion onComplete);
    // The player closes the card early; a rewarded one reports skipped. Nothing
    // happens when no card is showing.
    void Close();

    AdvertState state() const { return state_; }
    bool showing() const { return state_ == AdvertState::Showing; }
    AdvertKind kind() const { return kind_; }
    const AdvertCard& card() const { return cards_[cardIndex_]; }
    float secondsLeft() const;  // 0 when idle
    float duration() const { return kind_ == AdvertKind::Rewarded ? rewardedSeconds : interstitialSeconds; }

    // Ends the card whose time is up and starts the next queued one.
    void BeginFrame() override;

private:
    void Begin(AdvertKind kind, Completion onComplete);
    void Finish(bool watched);

    const Time& time_;
    std::vector<AdvertCard> cards_;
    size_t cardIndex_ = 0;
    size_t nextCard_ = 0;
    bool initialized_ = false;
    AdvertState state_ = AdvertState::Idle;
    AdvertKind kind_ = AdvertKind::Interstitial;
    double endTime_ = 0;  // unscaled seconds
    Completion current_;
    std::deque<Completion> queued_;  // rewarded requests waiting for the card on screen
};

}  // namespace eng

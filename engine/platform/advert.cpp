/*
 * Runs one card at a time against the unscaled clock. Begin puts a card up and fixes its end time;
 * BeginFrame ends it as watched once that time is reached, and Close ends it as skipped. Both go
 * through Finish, which starts the next queued rewarded request and then reports on the card that
 * ended.
 */
#include "engine/platform/advert.h"

#include <algorithm>

#include "engine/core/time.h"

namespace eng {

namespace {

std::vector<AdvertCard> BuiltInCards() {
    return {
        {"Combos", "Keep pressing J to chain your swings into a combo."},
        {"Skills", "Put learned skills on the shortcut slots in the skill window (K), then cast them with 1, 2 and 3."},
        {"Talk and trade", "Walk up to people, shops and chests and press E."},
        {"Your bag", "Open the inventory with I to use potions and change weapons and costumes."},
        {"Getting stronger", "Each level brings status points: spend them in the status window (C)."},
        {"Quests", "The quest log (Q) shows what each of your quests still needs."},
        {"Saving", "Press Escape for the pause menu: save your game there before a hard fight."},
        {"Finding your way", "M shows or hides the minimap."},
    };
}

}  // namespace

AdvertService::AdvertService(const Time& time) : time_(time), cards_(BuiltInCards()) {}

void AdvertService::ShowInterstitial() {
    if (!showing()) Begin(AdvertKind::Interstitial, nullptr);
}

void AdvertService::ShowRewarded(Completion onComplete) {
    if (showing())
        queued_.push_back(std::move(onComplete));
    else
        Begin(AdvertKind::Rewarded, std::move(onComplete));
}

void AdvertService::Close() {
    if (showing()) Finish(false);
}

float AdvertService::secondsLeft() const {
    // Clamped because the end time can pass before the next BeginFrame takes the card down.
    return showing() ? float(std::max(0.0, endTime_ - time_.unscaledTimeExact)) : 0.0f;
}

void AdvertService::BeginFrame() {
    if (showing() && time_.unscaledTimeExact >= endTime_) Finish(true);
}

void AdvertService::Begin(AdvertKind kind, Completion onComplete) {
    state_ = AdvertState::Showing;
    kind_ = kind;
    current_ = std::move(onComplete);
    cardIndex_ = nextCard_;
    // Interstitial and rewarded cards share this rotation, so with eight cards the ninth shown is
    // the first again.
    nextCard_ = (nextCard_ + 1) % cards_.size();
    // duration() depends on kind_, which must be set before this. Changing the public seconds
    // later does not move the end of a card already up.
    endTime_ = time_.unscaledTimeExact + duration();
}

void AdvertService::Finish(bool watched) {
    // The next request goes up before the callback runs, so a callback that asks
    // for another card queues behind it.
    Completion done = std::move(current_);
    // Read before Begin below overwrites kind_ with that of the next card.
    const bool rewarded = kind_ == AdvertKind::Rewarded;
    state_ = AdvertState::Idle;
    current_ = nullptr;
    if (!queued_.empty()) {
        Completion next = std::move(queued_.front());
        queued_.pop_front();
        Begin(AdvertKind::Rewarded, std::move(next));
    }
    if (rewarded && done) done(watched);
}

}  // namespace eng

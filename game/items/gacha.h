#pragma once
// The gacha machine: the player watches a rewarded advert card and wins a costume
// piece (12 .. 20) or cash; closing the card early still wins from a smaller table.
//
// The hero walking up to the machine is offered "[E] <caption>", which starts a draw
// (Reward; also for an on-screen control in scene data). A draw is refused before the
// advert, with "Inventory Full", while the equipment bag has no free slot, so a prize
// shown as won is never lost. The prize goes to the hero found when the card ends; a
// machine gone by then gives nothing. The won prize is shown on its display object
// (Costume or Exp) for `waktu` seconds of game time, with its name over the machine.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/interaction_offer.h"

namespace eng {
class GuiStyle;
}

namespace game {

class Gacha : public eng::Component {
public:
    int waktu = 2;                      // seconds a prize display stays shown
    eng::Ref<eng::GameObject> player;   // the hero who won last (found by its tag at each draw)
    eng::Ref<eng::GameObject> Exp;      // shown when the prize is cash
    eng::Ref<eng::GameObject> Costume;  // shown when the prize is a costume piece
    // The bodies the Costume display can wear, for armour 11 .. 20 (entry id - 11): the
    // won costume is shown on it and the others hidden. Empty: the display as it is.
    std::vector<eng::Ref<eng::GameObject>> costumeModels;
    int dropPercentMax = 100, dropRateMin = 0, dropRateMax = 0;  // kept for scene data; the odds are fixed
    std::string caption = "Draw from the gacha";                 // the hero's prompt
    std::string fullText = "Inventory Full";                     // said when the bag has no room for a costume
    eng::AssetRef<eng::GuiStyle> textStyle;                      // the prize line; unset: the skin's "dialogueName"

    // A prize: an equipment identifier, or cash when `equipment` is 0.
    struct Prize {
        int equipment = 0;
        int cash = 0;
        bool operator==(const Prize&) const = default;
    };
    // The prize for roll `r` (0 .. 99) of a card watched to the end or skipped.
    static Prize PrizeFor(bool completed, int r);

    // Starts a draw: asks for a rewarded advert card (ignored while one of ours is up).
    void Reward();
    // The card ended: watched (`completed`) or skipped. Rolls and gives the prize.
    void CompleteMethod(bool completed);
    // Gives `prize` to the hero and shows it.
    void Give(const Prize& prize, bool completed);

    bool waiting() const { return waiting_; }
    // The prize line on show ("" when none).
    const std::string& shownText() const { return shown_; }

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<Gacha>& r);

private:
    eng::Routine ShowFor(eng::Ref<eng::GameObject> display);
    void Dress(int equipment);
    void Say(std::string text);

    bool waiting_ = false;  // our card is up or queued
    std::string shown_;
    double shownUntil_ = 0;  // game time
    InteractionOffer offer_;
};

}  // namespace game

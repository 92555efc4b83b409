#pragma once
// The dating spot and the date's talk.
//
// Dating ("FRIENDS") is the third recruitment window (see recruit_window.h): it lists the
// cast with their level and fee. A character can be chosen once the hero has befriended
// them, which the relationship counter of the character in the PrefStore records (1 or
// more); choosing one takes the fee, spawns the character beside the hero with the
// entry's statistics, raises the counter by one (the hero's siblings' counters stay),
// closes the window and removes the spot: one date per visit of the scene. A date the
// hero cannot pay for shows the refusal with "Not Enough Cash" and changes nothing else.
//
//   entry  button (from W2)   portrait  counter
//   0      (-80, 140)         kaoru     "LoveKaoru"
//   1      (25, 140)          elise     "LoveEliza"
//   2      (25, 250)          rose      "LoveRose"
//   3      (-185, 250)        erica     "LoveErica"
//   4      (-80, 250)         nadia     "LoveNadia"
//   5      (-185, 140)        bro       "LoveKen", only for hero 0; not raised
//   6      (-185, 140)        sis       "LoveSara", only for hero 1; not raised
//   7      (-185, 360)        cassie    "LoveCassie"
//   8, 9   (25, 360), (-80, 360)  noone  closes the window
//
// DialogueDating is a talk laid out like DialogueC whose volume reacts to the date (bodies
// tagged `tag`, "Ally" by default) instead of the hero: the companion arriving with the
// hero opens the talk button, and the talk's finishing effects change the world.
#include <string>
#include <vector>

#include "game/companions/recruit_window.h"
#include "game/events/dialogue.h"

namespace game {

class Dating : public RecruitWindow {
public:
    using MercenaryInfo = game::MercenaryInfo;

    eng::AssetRef<eng::Texture> kaoru, elise, erica, rose, cassie, nadia, bro, sis;  // portraits
    std::vector<MercenaryInfo> mercenariesInfo = std::vector<MercenaryInfo>(9);

    Dating();
    // Opens the window (reached by a widget binding or a message, e.g. a date talk's finish).
    void Party();
    // The hire procedure for entry `id`, with the entry's statistics (a missing entry does nothing).
    void GetMercenary(int id);
    static void Reflect(eng::Reflector<Dating>& r);

private:
    void DrawEntries(float w2) override;
};

class DialogueDating : public Dialogue {
public:
    std::string tag = "Ally";  // the bodies the volume reacts to

    DialogueDating() : Dialogue(kRowC) {}
    static void Reflect(eng::Reflector<DialogueDating>& r);

protected:
    std::string_view Listener() const override { return tag; }
};

}  // namespace game

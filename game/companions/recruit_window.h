#pragma once
// The recruitment windows placed in the world: the mercenary tent (HireMercenaryC),
// where companions are hired for cash, and the party spot (Party), where befriended
// characters join for a fee once their friendship key ("Kaorulove", ...) in PrefStore
// is 1 or more. One implementation; each window supplies its entries, portraits and
// layout. The window opens with "e" (or the hero's prompt) while the hero stands in
// the trigger volume, or after the sibling dialogue finished (startAfterTalk), and
// closes on cancel, on a recruitment or when the hero leaves. A refused recruitment
// (too little cash, an unbefriended character) shows the refusal panel until
// dismissed; the window can then be used again.
//
// Layout in interface units from the top-left; W2 is half the screen width, whole.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/companions/mercenary.h"

namespace eng {
class GuiSkin;
class GuiStyle;
class Texture;
class Collider;
}  // namespace eng

namespace game {

class Dialogue;

class RecruitWindow : public eng::Component {
public:
    bool startAfterTalk = false;  // open when the sibling dialogue finishes, not by key
    bool begin = false;           // the window is open
    bool noCash = false;          // the refusal panel shows
    eng::Ref<eng::GameObject> player;  // the hero that entered
    bool enter = false;                // the hero is inside the trigger volume
    eng::AssetRef<eng::Texture> button;      // the refusal panel's dismiss button
    eng::AssetRef<eng::Texture> notyet;      // the refusal panel
    eng::AssetRef<eng::Texture> x;           // the cancel button
    eng::AssetRef<eng::Texture> noone;       // the empty-slot buttons
    eng::AssetRef<eng::Texture> textWindow;  // the window's background
    eng::AssetRef<eng::GuiSkin> skin;        // styles named by the captions; unset: the current skin

    // Closes the window; with startAfterTalk also clears the sibling dialogue's talkFinish.
    void CloseWindow();
    // Opens the window (the hero's prompt sends it while the hero is inside).
    void OpenWindow();

    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void Update() override;
    void OnGUI() override;

protected:
    // Where a window draws its frame; x from W2.
    struct Layout {
        eng::Rect background;  // the background box
        eng::Rect cancel;      // the cancel button
        eng::Rect dismiss;     // the refusal panel's dismiss button
        const char* dismissCaption;
        const char* prompt;  // the hero's "[E] ..." caption at the spot
    };
    explicit RecruitWindow(const Layout& layout) : layout_(layout) {}

    template <class T>
    static void ReflectWindow(eng::Reflector<T>& r) {
        ENG_FIELDS(r, startAfterTalk, begin, noCash, player, enter, button, notyet, x, noone, textWindow, skin);
    }

    // The entries' buttons, inside the background box and the cancel button.
    virtual void DrawEntries(float w2) = 0;
    // Runs the hire procedure for `entry`; a refusal shows the panel. True when hired.
    bool Hire(const MercenaryInfo& entry, bool setStatistics);
    // A button gated by the friendship counter `key`: refused below 1; else hires
    // `entry`, raises the key when `raise`, closes and removes this spot (one per visit
    // of the scene). A hire refused for cash shows the panel with "Not Enough Cash" and
    // changes nothing else: no key raised, the spot stays.
    void Befriended(const MercenaryInfo& entry, const char* key, bool raise, bool setStatistics);
    // The hero's StatusC.playerID, looked up again by tag (stored in `player`); -1 without one.
    int HeroIdentity();
    // A gated entry's button: entry `id` at (W2 + x, y) with `portrait`.
    struct Gated {
        size_t id;
        float x, y;
        const eng::AssetRef<eng::Texture>& portrait;
        const char* key;  // the friendship counter; null: the button closes the window
        bool raise;       // a recruitment raises the counter
    };
    // Draws `g`; a click runs Befriended on its key (or closes the window). True when clicked.
    template <class E>
    bool GatedButton(const std::vector<E>& entries, const Gated& g, float w2, bool setStatistics) {
        if (!EntryButton(entries, g.id, {w2 + g.x, g.y, kEntrySize, kEntrySize}, g.portrait)) return false;
        if (g.key) {
            Befriended(entries[g.id], g.key, g.raise, setStatistics);
        } else {
            CloseWindow();
        }
        return true;
    }
    static constexpr float kEntrySize = 100;  // entry buttons are square
    // One entry's button at `r` with `portrait` and the entry's caption; true when
    // clicked. An entry that does not exist draws nothing.
    template <class E>
    bool EntryButton(const std::vector<E>& entries, size_t id, const eng::Rect& r,
                     const eng::AssetRef<eng::Texture>& portrait) {
        return id < entries.size() && EntryButton(entries[id], r, portrait);
    }

private:
    bool EntryButton(const MercenaryInfo& entry, const eng::Rect& r, const eng::AssetRef<eng::Texture>& portrait);
    void DrawRefusal(float w2);
    Dialogue* SiblingDialogue();

    Layout layout_;
    eng::Ref<Dialogue> dialogue_;
    bool lackedCash_ = false;  // the refusal showing was for cash
};

// The mercenary tent: hired companions take the entry's level, powers and hit points.
// Entries 0, 1, 3, 4, 6 and 7 are offered; 2, 5 and 8 are not.
class HireMercenaryC : public RecruitWindow {
public:
    using MercenaryInfo = HiredInfo;

    eng::AssetRef<eng::Texture> satu, dua, tiga, empat;  // portraits of entries 0, 1, 3, 4
    std::vector<MercenaryInfo> mercenariesInfo = std::vector<MercenaryInfo>(9);
    eng::AssetRef<eng::GuiStyle> fontStyle;  // the cash label

    HireMercenaryC();
    // The hire procedure for entry `id` (a missing entry does nothing).
    void GetMercenary(int id);
    static void Reflect(eng::Reflector<HireMercenaryC>& r);

private:
    void DrawEntries(float w2) override;
};

// The party spot: a befriended character joins with its template's own statistics.
// A gated recruitment raises the character's key (the hero's siblings' keys stay) and
// removes this component: one recruitment per visit of the scene.
class Party : public RecruitWindow {
public:
    using MercenaryInfo = game::MercenaryInfo;

    eng::AssetRef<eng::Texture> kaoru, elise, rose, cassie, bro, sis;  // portraits
    std::vector<MercenaryInfo> mercenariesInfo = std::vector<MercenaryInfo>(9);

    Party();
    void GetMercenary(int id);
    // Opens the window (reached by a widget binding or a message, e.g. a dialogue's finish).
    void Partymember();
    static void Reflect(eng::Reflector<Party>& r);

private:
    void DrawEntries(float w2) override;
};

}  // namespace game

/*
 * Runs the recruitment windows as a small state machine over two flags: begin shows the entries,
 * noCash shows the refusal panel and wins when both are set. The trigger volume, the key, the
 * prompt or a finished talk sets begin; OnGUI then draws the frame and leaves the entries to the
 * subclass's DrawEntries. A click there goes through Hire, directly or by way of Befriended, which
 * checks the friendship counter first. Refusals only set flags, so the panel appears on a later
 * OnGUI call.
 */
#include "game/companions/recruit_window.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/combat/status.h"
#include "game/core/interaction.h"
#include "game/core/types.h"
#include "game/events/dialogue.h"
#include "game/items/inventory.h"

namespace game {

namespace gui = eng::gui;

namespace {
constexpr const char* kTitle = "FRIENDS";
constexpr const char* kCancel = "Cancel";
constexpr const char* kRefusal = "You haven't befriend!";
constexpr const char* kNoCash = "Not Enough Cash";
constexpr const char* kCaptionStyle = "recruitCaption";    // captions over the pictures
constexpr const char* kPortraitStyle = "recruitPortrait";  // the entries' picture buttons

// An image button (drawn in the style of its caption) with the caption over it; a text
// button without a picture.
bool Pictured(const eng::Rect& r, const eng::Texture* picture, std::string_view caption, std::string_view style) {
    if (!picture) return gui::Button(r, caption);
    const bool clicked = gui::Button(r, picture, style);
    gui::Label(r, caption, kCaptionStyle);
    return clicked;
}
}  // namespace

// ---- the window family ------------------------------------------------------------------

void RecruitWindow::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(tags::kPlayer)) return;
    // Kept after the hero leaves, since only enter is cleared then; Hire charges whoever is stored
    // here.
    player = &body;
    enter = true;
    begin = false;
    if (!startAfterTalk) OfferInteraction(body, gameObject(), "OpenWindow", layout_.prompt);
}

void RecruitWindow::OnTriggerExit(eng::Collider& other) {
    eng::GameObject& body = other.gameObject();
    if (!body.CompareTag(tags::kPlayer)) return;
    enter = false;
    // CloseWindow leaves the refusal panel alone, so walking away has to clear it separately.
    noCash = false;
    CloseWindow();
    WithdrawInteraction(body, gameObject());
}

// The lookup is repeated on each call until a dialogue is found, then the reference is reused.
Dialogue* RecruitWindow::SiblingDialogue() {
    if (!dialogue_) dialogue_ = GetComponent<Dialogue>();
    return dialogue_.get();
}

void RecruitWindow::CloseWindow() {
    begin = false;
    // A talk that finished while the window was open would otherwise open it again on the next
    // Update.
    if (startAfterTalk)
        if (Dialogue* talk = SiblingDialogue()) talk->talkFinish = false;
}

void RecruitWindow::OpenWindow() {
    // A prompt message arriving after the hero has left is ignored.
    if (enter) begin = true;
}

void RecruitWindow::Update() {
    if (!startAfterTalk) {
        if (enter && !begin && world().Get<eng::Input>().GetKeyDown("e")) begin = true;
        return;
    }
    // While the window is open the talk's flag is not read; CloseWindow clears it.
    if (!enter || begin) return;
    Dialogue* talk = SiblingDialogue();
    if (!talk) return;
    begin = talk->talkFinish;
    // The flag is used up by opening, so one finished talk opens the window once.
    if (begin) talk->talkFinish = false;
}

// Only a lack of cash raises the panel. A missing hero or an entry without a companion returns
// false with nothing shown, and the caller decides whether the window closes.
bool RecruitWindow::Hire(const MercenaryInfo& entry, bool setStatistics) {
    eng::GameObject* hero = player.get();
    if (!hero) return false;
    switch (HireMercenary(*hero, entry, setStatistics)) {
        case HireResult::Hired: return true;
        case HireResult::NoCash:
            noCash = true;
            lackedCash_ = true;
            return false;
        case HireResult::NoTemplate: return false;
    }
    return false;
}

void RecruitWindow::Befriended(const MercenaryInfo& entry, const char* key, bool raise, bool setStatistics) {
    auto& prefs = world().Get<eng::PrefStore>();
    const int friendship = prefs.GetInt(key);
    if (friendship < 1) {
        noCash = true;
        // The panel is shared by both refusals; this keeps the cash line off it when friendship
        // was the reason.
        lackedCash_ = false;
        return;
    }
    // The counter, the window and the spot are touched only after a successful hire. With a
    // counter of 1 and raise set, a paid hire stores 2; a refused one leaves 1 and the spot in
    // place.
    if (!Hire(entry, setStatistics)) return;
    if (raise) prefs.SetInt(key, friendship + 1);
    CloseWindow();
    world().Destroy(*this);
}

int RecruitWindow::HeroIdentity() {
    // Replaces the stored hero as a side effect, so a Hire later in the same pass charges the hero
    // found here.
    player = world().FindWithTag(tags::kPlayer);
    const auto* status = player ? player->GetComponent<StatusC>() : nullptr;
    return status ? status->playerID : -1;
}

bool RecruitWindow::EntryButton(const MercenaryInfo& entry, const eng::Rect& r,
                                const eng::AssetRef<eng::Texture>& portrait) {
    return Pictured(r, portrait.get(), entry.Caption(), kPortraitStyle);
}

void RecruitWindow::DrawRefusal(float w2) {
    const eng::Rect d = layout_.dismiss;
    // The dismiss button spans the panel: a press anywhere on it closes the panel.
    if (button ? gui::Button({w2 + d.x, d.y, d.width, d.height}, button.get(), layout_.dismissCaption)
               : gui::Button({w2 + d.x, d.y, d.width, d.height}, layout_.dismissCaption))
        noCash = false;
    const eng::Rect panel{w2 - 300, 200, 600, 300};
    if (notyet) {
        gui::Box(panel, notyet.get(), kRefusal);
    } else {
        gui::Box(panel, "");
    }
    gui::Label({panel.x, panel.y + 110, panel.width, 40}, kRefusal, "recruitNotice");
    // The befriending text above is drawn for either refusal; lack of cash adds this second line.
    if (lackedCash_) gui::Label({panel.x, panel.y + 150, panel.width, 40}, kNoCash, "recruitNotice");
    gui::Label({panel.x, panel.y + 200, panel.width, 40}, "OK", "recruitNotice");
}

void RecruitWindow::OnGUI() {
    if (!noCash && !begin) return;
    gui::Navigable();  // the tent, the party spot and the café walk with a pad too
    // Kept so that the skin can be put back at the end; otherwise this window's skin would stay
    // set for whatever draws next.
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    // Cut to a whole number so the layout starts on a whole unit: a width of 1365 gives 682.
    const float w2 = float(int(gui::ScreenSize().x) / 2);
    if (noCash) {
        DrawRefusal(w2);
        // The entries are closed along with the refusal, so after dismissing it the hero has to
        // open the window again.
        CloseWindow();
    } else {
        eng::Rect box = layout_.background;
        box.x += w2;
        if (textWindow) {
            gui::Box(box, textWindow.get(), kTitle);
        } else {
            gui::Box(box, "");
        }
        gui::Label({box.x, box.y, 460, 30}, kTitle, "recruitTitle");
        eng::Rect cancel = layout_.cancel;
        cancel.x += w2;
        // Cancel is handled before the entries, so a pass that cancels cannot also recruit.
        if (Pictured(cancel, x.get(), kCancel, kCancel)) {
            CloseWindow();
        } else {
            DrawEntries(w2);
        }
    }
    gui::SetSkin(&previous);
}

// ---- the mercenary tent -----------------------------------------------------------------

HireMercenaryC::HireMercenaryC()
    : RecruitWindow({{-230, 100, 1280, 800}, {150, 100, 150, 150}, {-220, 100, 1280, 800}, kRefusal, "Recruit"}) {}

void HireMercenaryC::Reflect(eng::Reflector<HireMercenaryC>& r) {
    ReflectWindow(r);
    ENG_FIELDS(r, satu, dua, tiga, empat, mercenariesInfo, fontStyle);
    // OnTriggerEnter hands the name OpenWindow to the prompt as a string, so the method must stay
    // listed under that name.
    ENG_METHODS(r, CloseWindow, OpenWindow, GetMercenary);
}

void HireMercenaryC::GetMercenary(int id) {
    // The sign is tested before the cast, because a negative id would turn into a huge index.
    if (id >= 0 && size_t(id) < mercenariesInfo.size()) Hire(mercenariesInfo[size_t(id)], true);
}

void HireMercenaryC::DrawEntries(float w2) {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    if (const auto* inventory = hero->GetComponent<InventoryC>())
        gui::Label({w2 - 90, 450, 200, 30}, "$ " + std::to_string(inventory->cash), fontStyle);
    struct Slot {
        size_t id;
        float x, y;
        const eng::AssetRef<eng::Texture>& portrait;
    };
    // Two columns 210 apart and rows 110 apart leave a gap of 10 between the rows of 100-unit
    // buttons. The ids match positions in mercenariesInfo, not in this table.
    const Slot slots[] = {{0, -185, 130, satu}, {1, 25, 130, dua},    {3, -185, 240, tiga},
                          {4, 25, 240, empat},  {6, -185, 350, noone}, {7, 25, 350, noone}};
    for (const Slot& s : slots) {
        if (!EntryButton(mercenariesInfo, s.id, {w2 + s.x, s.y, kEntrySize, kEntrySize}, s.portrait)) continue;
        GetMercenary(int(s.id));
        // Closes whatever the outcome. After a refusal noCash is still set, so the panel follows;
        // after a hire the tent stays and can be used again.
        CloseWindow();
        return;
    }
}

// ---- the party spot ---------------------------------------------------------------------

Party::Party() : RecruitWindow({{-230, 100, 1280, 800}, {150, 120, 150, 150}, {-230, 100, 1280, 800}, "OK", "Recruit"}) {}

void Party::Reflect(eng::Reflector<Party>& r) {
    ReflectWindow(r);
    ENG_FIELDS(r, kaoru, elise, rose, cassie, bro, sis, mercenariesInfo);
    ENG_METHODS(r, CloseWindow, OpenWindow, GetMercenary, Partymember);
}

void Party::GetMercenary(int id) {
    // No friendship check is made here; the gated buttons do that in Befriended and do not pass
    // through this method.
    if (id >= 0 && size_t(id) < mercenariesInfo.size()) Hire(mercenariesInfo[size_t(id)], false);
}

// Unlike OpenWindow this does not ask for the hero to be inside the volume, which is why
// DrawEntries may have to look the hero up.
void Party::Partymember() { begin = true; }

void Party::DrawEntries(float w2) {
    // Opened by a message, the spot may not have seen the hero come in.
    if (!player) player = world().FindWithTag(tags::kPlayer);
    const auto draw = [&](const Gated& g) { return GatedButton(mercenariesInfo, g, w2, false); };
    const Gated before[] = {{1, 25, 140, elise, "Eliselove", true},
                            {0, -185, 250, kaoru, "Kaorulove", true},
                            {2, 25, 250, rose, "Roselove", true}};
    for (const Gated& g : before)
        if (draw(g)) return;
    const int hero = HeroIdentity();
    // Both siblings use the same place; the hero's identity lets at most one of them show, and any
    // other identity shows neither.
    if (hero == 0 && draw({5, -185, 140, bro, "Kenlove", false})) return;
    if (hero == 1 && draw({6, -185, 140, sis, "Stellalove", false})) return;
    if (draw({7, -185, 360, cassie, "Cassielove", true})) return;
    // This entry has no friendship key: it is hired through GetMercenary, and the spot is not
    // removed afterwards.
    if (EntryButton(mercenariesInfo, 8, {w2 + 25, 360, kEntrySize, kEntrySize}, noone)) {
        GetMercenary(8);
        CloseWindow();
    }
}

}  // namespace game

/*
 * Shows the hero's statistics and spends status points, once through an immediate-mode window and
 * once through a panel of widgets. Both read StatusC again on each pass or frame, so a change made
 * elsewhere appears at the next one. Both spend through UpgradeStatusPoint, which raises the base
 * values, takes the point and recalculates. The window needs StatusC on its own object, while the
 * panel reaches it through player.
 */
#include "game/items/status_window.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/core/types.h"

namespace game {

namespace {

constexpr int kWindowId = 0;

void SetNumber(const eng::Ref<eng::Text>& text, int value) {
    if (eng::Text* t = text.get()) t->text = std::to_string(value);
}

// Puts the value in brackets, so 7 reads (7), building it in the widget's own string.
void SetTotal(const eng::Ref<eng::Text>& text, int value) {
    if (eng::Text* t = text.get()) t->text.assign("(").append(std::to_string(value)).append(")");
}

void SetInteractable(const eng::Ref<eng::Button>& button, bool on) {
    if (eng::Button* b = button.get()) b->interactable = on;
}

}  // namespace

bool UpgradeStatusPoint(StatusC& s, int statusId) {
    // Other ids are turned away before the switch; an id such as 4 would otherwise match no case
    // and still cost a point.
    if (s.statusPoint <= 0 || statusId < 0 || statusId > 3) return false;
    switch (statusId) {
        case 0:
            s.atk = AddWrap(s.atk, 1);
            break;
        case 1:
            s.def = AddWrap(s.def, 1);
            s.maxHealth = AddWrap(s.maxHealth, 5);
            break;
        case 2:
            s.matk = AddWrap(s.matk, 1);
            s.maxMana = AddWrap(s.maxMana, 3);
            break;
        case 3:
            s.mdef = AddWrap(s.mdef, 1);
            break;
    }
    s.statusPoint -= 1;
    // Runs after the base values have changed, so the derived statistics are worked out from the
    // raised ones.
    s.CalculateStatus();
    return true;
}

// ---- StatusWindowC ------------------------------------------------------------------------

void StatusWindowC::Start() { originalRect = windowRect; }

void StatusWindowC::Update() {
    if (useLegacyUi && world().Get<eng::Input>().GetKeyDown("c")) OnOffMenu();
}

// The key, the X button and calls by name all come through here, so pause_ takes part each time.
void StatusWindowC::OnOffMenu() {
    if (pause_.Toggle(world(), show)) ResetPosition();
}

void StatusWindowC::ResetPosition() { ResetLostWindow(windowRect, originalRect); }

void StatusWindowC::OnGUI() {
    namespace gui = eng::gui;
    // The icons come before the test of show, so they are drawn with the window closed too.
    if (StatusC* s = GetComponent<StatusC>()) {
        if (s->brave && braveIcon) gui::DrawTexture({360, 50, 40, 40}, braveIcon.get());
        if (s->barrier && barrierIcon) gui::DrawTexture({400, 50, 40, 40}, barrierIcon.get());
        if (s->faith && faithIcon) gui::DrawTexture({440, 50, 40, 40}, faithIcon.get());
        if (s->mbarrier && magicBarrierIcon) gui::DrawTexture({480, 50, 40, 40}, magicBarrierIcon.get());
    }
    if (!show) return;
    gui::Navigable();
    windowRect = gui::Window(kWindowId, windowRect, [this](int id) { StatWindow(id); }, "Status");
}

void StatusWindowC::StatWindow(int windowID) {
    namespace gui = eng::gui;
    StatusC* s = GetComponent<StatusC>();
    // Handled before the test for StatusC, so the window can still be closed on an object without
    // one.
    if (gui::Button({470, 5, 70, 70}, "X")) {
        OnOffMenu();
        return;
    }
    if (!s) return;
    struct Row {
        const char* caption;
        int value;
        eng::Rect at;  // caption; the value follows on its right
    };
    // The values are copied before the plus buttons run, so a point spent in this pass shows in
    // the next. Next LV is what is still missing: maxExp 100 and exp 30 give 70.
    const Row rows[] = {
        {"Level", s->level, {30, 30, 110, 40}},
        {"STR", s->atk, {30, 90, 110, 40}},
        {"DEF", s->def, {275, 90, 95, 40}},
        {"MATK", s->matk, {30, 180, 110, 40}},
        {"MDEF", s->mdef, {275, 180, 95, 40}},
        {"EXP", s->exp, {30, 260, 110, 40}},
        {"Next LV", SubWrap(s->maxExp, s->exp), {30, 310, 110, 40}},
        {"Status Point", s->statusPoint, {30, 360, 160, 40}},
    };
    for (const Row& row : rows) {
        gui::Label(row.at, row.caption, textStyle);
        text_ = std::to_string(row.value);
        gui::Label({row.at.x + row.at.width, row.at.y, 60, 40}, text_, textStyle2);
    }
    // The index is the statistic id given to UpgradeStatusPoint, so the order must stay STR, DEF,
    // MATK, MDEF.
    const eng::Rect plus[] = {{210, 90, 40, 40}, {430, 90, 40, 40}, {210, 180, 40, 40}, {430, 180, 40, 40}};
    // Tested once for the four buttons; UpgradeStatusPoint tests again for itself, so the count
    // cannot drop below zero.
    gui::SetEnabled(s->statusPoint > 0);
    for (int id = 0; id < 4; ++id)
        if (gui::Button(plus[id], "+")) UpgradeStatusPoint(*s, id);
    gui::SetEnabled(true);
    gui::DragWindow();
}

void StatusWindowC::Reflect(eng::Reflector<StatusWindowC>& r) {
    ENG_FIELDS(r, show, textStyle, textStyle2, braveIcon, barrierIcon, faithIcon, magicBarrierIcon, windowRect,
               originalRect, useLegacyUi);
    ENG_METHODS(r, OnOffMenu, ResetPosition);
}

// ---- StatusWindowCanvasC ------------------------------------------------------------------

void StatusWindowCanvasC::Start() {
    // The search is made only here; if it finds no hero, Update and UpgradeStatus do nothing while
    // player stays unset.
    if (!player) player = FindHero(world());
}

void StatusWindowCanvasC::Update() {
    eng::GameObject* hero = player.get();
    StatusC* s = hero ? hero->GetComponent<StatusC>() : nullptr;
    if (!s) return;
    if (eng::Text* t = charName.get()) t->text = s->characterName.empty() ? hero->name : s->characterName;
    SetNumber(lv, s->level);
    SetNumber(atk, s->atk);
    SetNumber(def, s->def);
    SetNumber(matk, s->matk);
    SetNumber(mdef, s->mdef);
    SetNumber(exp, s->exp);
    SetNumber(nextLv, SubWrap(s->maxExp, s->exp));
    SetNumber(stPoint, s->statusPoint);
    SetTotal(totalAtk, s->addAtk);
    // Summed from three parts: addDef 3, def 10 and buffDef 5 show (18). The two attack totals
    // show addAtk and addMatk alone.
    SetTotal(totalDef, AddWrap(AddWrap(s->addDef, s->def), s->buffDef));
    SetTotal(totalMatk, s->addMatk);
    SetTotal(totalMdef, AddWrap(AddWrap(s->addMdef, s->mdef), s->buffMdef));
    bool points = s->statusPoint > 0;
    SetInteractable(atkUpButton, points);
    SetInteractable(defUpButton, points);
    SetInteractable(matkUpButton, points);
    SetInteractable(mdefUpButton, points);
}

void StatusWindowCanvasC::UpgradeStatus(int statusId) {
    eng::GameObject* hero = player.get();
    if (StatusC* s = hero ? hero->GetComponent<StatusC>() : nullptr) UpgradeStatusPoint(*s, statusId);
}

// Sets the time scale to 1 outright, with no MenuPause as in the window.
void StatusWindowCanvasC::CloseMenu() {
    world().time.timeScale = 1;
    gameObject().SetActive(false);
}

void StatusWindowCanvasC::Reflect(eng::Reflector<StatusWindowCanvasC>& r) {
    ENG_FIELDS(r, player, photo, charName, lv, atk, def, matk, mdef, exp, nextLv, stPoint, totalAtk, totalDef,
               totalMatk, totalMdef, atkUpButton, defUpButton, matkUpButton, mdefUpButton);
    ENG_METHODS(r, UpgradeStatus, CloseMenu);
}

}  // namespace game

/*
 * Presents a character's StatusC in two styles, reading the numbers without changing them. The
 * retained display moves existing widgets toward the current values in Update, while the immediate
 * one redraws every bar and label in OnGUI. Both turn number pairs into text through FormatInto
 * and remember the last pair, so a string is rebuilt only when a number changes. They differ when
 * the character disappears: the retained display destroys itself, the immediate one keeps
 * searching.
 */
#include "game/combat/health_bar.h"

#include <string>

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/core/types.h"

namespace game {

namespace {
// a / b as a fill fraction; no maximum is an empty bar.
float Fraction(int a, int b) {
    // The result is not clamped: 30 of 40 gives 0.75, and 50 of 40 would give 1.25.
    return b == 0 ? 0.0f : float(a) / float(b);
}
// a x 100 / b as a bar percentage (the product in integers, the division not).
float Percent(int a, int b) {
    // 45 of 60 gives 4500 / 60 = 75. OnGUI multiplies this by barMultiply to get pixels.
    return b == 0 ? 0.0f : float(MulWrap(a, 100)) / float(b);
}

void FormatInto(std::string& out, int a, int b, bool single) {
    out = std::to_string(a);
    if (!single) {
        out += '/';
        out += std::to_string(b);
    }
}
}  // namespace

// ---- retained displays ---------------------------------------------------------------

void HealthBarCanvas::Show(const eng::Ref<eng::Text>& text, Shown& shown, int a, int b, bool single) {
    eng::Text* t = text.get();
    // A missing widget returns before the cache is written, so a text attached later still gets
    // filled. The set flag tells "nothing shown yet" from a real pair of zeros, which would
    // otherwise match the defaults.
    if (!t || (shown.set && shown.a == a && shown.b == b)) return;
    shown = {a, b, true};
    FormatInto(t->text, a, b, single);
}

void HealthBarCanvas::Update() {
    // Only a display that never had a character looks one up: once its character is
    // gone it goes too, and never takes over another character with the same tag.
    if (!player && !tracked_) player = world().FindWithTag(TrackedTag());
    if (!player) {
        world().Destroy(gameObject());
        return;
    }
    tracked_ = true;
    // The component is looked up once and kept while the reference holds. A character without one
    // leaves the widgets as they are and is asked again next frame.
    if (!stat_) stat_ = player->GetComponent<StatusC>();
    StatusC* s = stat_.get();
    if (!s) return;
    // This is the largest change of a fill in one frame: at 0.02 seconds a frame, a drop from 1.0
    // to 0.5 takes 25 frames.
    const float step = world().time.unscaledDeltaTime;
    if (eng::Image* bar = hpBar.get())
        bar->fillAmount = eng::MoveTowards(bar->fillAmount, Fraction(s->health, s->maxHealth), step);
    if (eng::Image* bar = mpBar.get())
        bar->fillAmount = eng::MoveTowards(bar->fillAmount, Fraction(s->mana, s->maxMana), step);
    if (eng::Image* bar = expBar.get()) bar->fillAmount = Fraction(s->exp, s->maxExp);
    // The 0 is a filler: with single set only the level is printed, and a constant second number
    // leaves the cache comparing levels alone.
    Show(lvText, level_, s->level, 0, true);
    Show(hpText, hp_, s->health, s->maxHealth, false);
    Show(mpText, mp_, s->mana, s->maxMana, false);
    // The name is compared with the widget's own text instead of a cached copy, so a text changed
    // elsewhere is put back on the next frame.
    if (eng::Text* t = nameText.get(); t && t->text != s->characterName) t->text = s->characterName;
}

std::string_view HealthBarCanvasC::TrackedTag() const {
    return tags::kPlayer;
}

void HealthBarCanvasC::Reflect(eng::Reflector<HealthBarCanvasC>& r) {
    ReflectBars(r);
    ENG_FIELDS(r, lvlup, player);
}

void HealthBarCanvasA::Reflect(eng::Reflector<HealthBarCanvasA>& r) {
    ReflectBars(r);
    ENG_FIELDS(r, portrait, player, dest, nametag);
}

// ---- immediate-mode display ----------------------------------------------------------

void HealthBarC::Awake() {
    // At the default 1.6 this gives 160 pixels, the length of a full bar, and replaces whatever
    // value the field held before. A later change of barMultiply does not reach it.
    hptext = barMultiply * 100;
}

const std::string& HealthBarC::Format(Caption& c, int a, int b, bool single) {
    // The single flag is not part of the comparison, so each caption has to be used with the same
    // one every time. The returned reference points into the cache and its text changes with the
    // next new pair.
    if (!c.set || c.a != a || c.b != b) {
        c.a = a;
        c.b = b;
        c.set = true;
        FormatInto(c.text, a, b, single);
    }
    return c.text;
}

void HealthBarC::OnGUI() {
    // An unset hero is searched for again in each pass, so the display picks up one that appears
    // later.
    if (!player) player = FindHero(world());
    StatusC* s = player ? player->GetComponent<StatusC>() : nullptr;
    if (!s) return;
    const float hpPct = Percent(s->health, s->maxHealth);
    const float mpPct = Percent(s->mana, s->maxMana);
    const float xpPct = Percent(s->exp, s->maxExp);
    namespace gui = eng::gui;
    // Drawing order is stacking order: the frame goes first, then the bars, then the labels on
    // top.
    gui::DrawTexture({maxHpBarPosition.x, maxHpBarPosition.y, float(maxHpBarWidth), float(maxHpBarHeigh)},
                     maxHpBar.get());
    // 75 percent at 1.6 pixels per percent is 120 pixels wide.
    gui::DrawTexture({hpBarPosition.x, hpBarPosition.y, barMultiply * hpPct, float(barHeight)}, hpBar.get());
    gui::DrawTexture({mpBarPosition.x, mpBarPosition.y, barMultiply * mpPct, float(barHeight)}, mpBar.get());
    if (expBarTrack)
        gui::DrawTexture({expBarPosition.x, expBarPosition.y, barMultiply * 100, float(expBarHeight)}, expBarTrack.get(),
                         {0.25f, 0.25f, 0.3f, 0.9f});
    gui::DrawTexture({expBarPosition.x, expBarPosition.y, barMultiply * xpPct, float(expBarHeight)}, expBar.get());
    if (!levelCaption.empty()) gui::Label({levelPosition.x, levelPosition.y - 20, 50, 20}, levelCaption, captionStyle);
    gui::Label({levelPosition.x, levelPosition.y, 50, 50}, Format(level_, s->level, 0, true), textStyle);
    gui::Label({hpBarPosition.x, hpBarPosition.y, hptext, float(barHeight)},
               Format(hp_, s->health, s->maxHealth, false), hpTextStyle);
    gui::Label({mpBarPosition.x, mpBarPosition.y, hptext, float(barHeight)}, Format(mp_, s->mana, s->maxMana, false),
               hpTextStyle);
}

void HealthBarC::Reflect(eng::Reflector<HealthBarC>& r) {
    ENG_FIELDS(r, maxHpBar, hpBar, mpBar, expBar, expBarTrack, levelCaption, captionStyle, maxHpBarPosition,
               hpBarPosition, mpBarPosition, expBarPosition, levelPosition, maxHpBarWidth, maxHpBarHeigh, barHeight,
               expBarHeight, textStyle, hpTextStyle, barMultiply, player, hptext);
}

}  // namespace game

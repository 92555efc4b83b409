/*
 * Turns changes in a character's StatusC into flashes, sounds, short stops and a level-up text.
 * Both components compare the current value with the one remembered from the last Update, so
 * nothing has to report a hit or a level, and several hits between two updates count as one. Their
 * Start methods take the first value, so that the initial hit points or level do not register as a
 * change.
 */
#include "game/combat/feedback.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/combat/status.h"
#include "game/core/sound.h"

namespace game {

// ---- hits -----------------------------------------------------------------------------

void HitFeedbackC::Start() {
    if (const auto* s = GetComponent<StatusC>()) lastHealth_ = s->health;
}

void HitFeedbackC::Update() {
    const auto* s = GetComponent<StatusC>();
    if (!s) return;
    const int lost = lastHealth_ - s->health;
    // Remembered before the pause check, so a drop during a pause is forgotten and does not flash
    // on resuming.
    lastHealth_ = s->health;
    // Nothing hits while the game is paused: a drop then comes from a window (equipment
    // pulling hit points down to a lower maximum), not from a blow.
    if (lost <= 0 || world().time.timeScale == 0) return;
    PlayOneShotOn(gameObject(), hitSound);
    // A second flash during the first would record the flash tint as the parts' own colour and
    // leave them tinted.
    if (!flashing_) StartRoutine(Flash());
    // With a maximum of 200 and 35 percent, losing 70 stops time (7000 >= 7000) and losing 69 does
    // not. The products are 64-bit so that large hit points cannot overflow.
    if (s->maxHealth > 0 && int64_t(lost) * 100 >= int64_t(s->maxHealth) * heavyPercent &&
        world().time.timeScale == 1)
        StartRoutine(HitStop());
}

eng::Routine HitFeedbackC::Flash() {
    flashing_ = true;
    parts_.clear();
    for (eng::MeshRenderer* r : gameObject().GetComponentsInChildren<eng::MeshRenderer>()) {
        parts_.push_back({r, r->color});
        // Alpha stays the part's own, so a see-through part does not turn solid.
        r->color = {flashColor.r, flashColor.g, flashColor.b, r->color.a};
    }
    co_await eng::Wait(flashSeconds);
    Restore();
}

void HitFeedbackC::Restore() {
    for (Part& p : parts_)
        if (eng::MeshRenderer* r = p.renderer.get()) r->color = p.color;
    parts_.clear();
    flashing_ = false;
}

void HitFeedbackC::OnDisable() {
    // Gives the tints back at once, without depending on the flash routine to resume after the
    // disable.
    if (flashing_) Restore();
}

// Only a game running at full speed stops, and it is given back only if nothing else
// (a window, another stop) changed the time scale meanwhile.
eng::Routine HitFeedbackC::HitStop() {
    eng::Time& time = world().time;
    time.timeScale = stopScale;
    // Has to be real time: 0.06 s of game time at a scale of 0.05 would last 1.2 s.
    co_await eng::WaitRealtime(stopSeconds);
    if (time.timeScale == stopScale) time.timeScale = 1;
}

void HitFeedbackC::Reflect(eng::Reflector<HitFeedbackC>& r) {
    ENG_FIELDS(r, flashColor, flashSeconds, hitSound, heavyPercent, stopSeconds, stopScale);
}

// ---- level-ups ------------------------------------------------------------------------

void LevelUpFeedbackC::Start() {
    if (const auto* s = GetComponent<StatusC>()) lastLevel_ = s->level;
}

void LevelUpFeedbackC::Update() {
    if (hideAt_ > 0 && world().time.unscaledTimeExact >= hideAt_) hideAt_ = 0;
    const auto* s = GetComponent<StatusC>();
    if (!s || s->level <= lastLevel_) {
        // A lowered level is remembered too, so climbing back up counts as a new level-up.
        if (s) lastLevel_ = s->level;
        return;
    }
    lastLevel_ = s->level;
    // A rise of several levels at once gives one showing; another rise while the text is up
    // restarts its time.
    hideAt_ = world().time.unscaledTimeExact + showSeconds;
    PlayOneShotOn(gameObject(), sound);
    if (effect) world().Instantiate(effect, transform().position(), transform().rotation(), &transform());
}

void LevelUpFeedbackC::OnGUI() {
    if (hideAt_ <= 0) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    const float w = 360, h = 56;
    eng::gui::Label({(screen.x - w) / 2, screen.y * 0.3f, w, h}, text, textStyle);
}

void LevelUpFeedbackC::Reflect(eng::Reflector<LevelUpFeedbackC>& r) {
    ENG_FIELDS(r, text, textStyle, sound, effect, showSeconds);
}

}  // namespace game

/*
 * Brings the hero back behind a fade to black once it has vanished from the scene. Update notes
 * the control scheme while a hero exists and starts Respawn when there is none; Respawn darkens
 * the screen, waits, calls MakeHero and lightens it again. Fade and OnGUI share darkness_, the
 * opacity of the overlay.
 */
#include "game/flow/interim_respawn.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/control/minimap_camera.h"
#include "game/control/mouse_move.h"
#include "game/core/hero.h"
#include "game/core/hero_record.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr const char* kSpawnPoint = "PlayerSpawnPointC";
}

void InterimRespawnC::Update() {
    if (respawning_) return;
    if (eng::GameObject* hero = FindHero(world())) {
        // Keeps a scene whose hero has not yet appeared from counting as a death.
        sawHero_ = true;
        // Noted while the hero exists, because its components cannot be asked afterwards; MakeHero
        // chooses the template by it.
        clickScheme_ = hero->GetComponent<CharacterMouseMoveC>() != nullptr;
    } else if (sawHero_) {
        StartRoutine(Respawn());
    }
}

eng::Routine InterimRespawnC::Respawn() {
    respawning_ = true;
    co_await Fade(0, 1);
    co_await eng::WaitRealtime(darkSeconds);
    MakeHero();
    co_await Fade(1, 0);
    // Cleared only after the screen is light again, so no second routine overlaps this one. If
    // MakeHero produced nothing, the next Update starts another attempt.
    respawning_ = false;
}

eng::Routine InterimRespawnC::Fade(float from, float to) {
    darkness_ = from;
    // A fade time of zero or less gives a step so large that a single ordinary frame completes the
    // fade.
    const float step = fadeSeconds > 0 ? 1 / fadeSeconds : 1e9f;
    while (darkness_ != to) {
        co_await eng::NextFrame();
        const float d = world().time.unscaledDeltaTime * step;
        // The clamp lands exactly on `to`, which the loop's inequality test needs in order to end.
        // With fadeSeconds 0.5 and frames of 0.1 s, darkness rises by about 0.2 a frame and is
        // full after about five.
        darkness_ = to > from ? std::min(to, darkness_ + d) : std::max(to, darkness_ - d);
    }
}

void InterimRespawnC::MakeHero() {
    const eng::TemplateRef& made = clickScheme_ ? clickHero : stickHero;
    const eng::GameObject* point = world().Find(kSpawnPoint);
    const eng::Transform& at = point ? point->transform() : transform();
    eng::GameObject* hero = world().Instantiate(made, at.position(), at.rotation());
    if (!hero) return;
    // The fallen hero's death snapshot: it comes back as it was, not as a new hero.
    HeroRecord::Of(world()).Read(world(), *hero, RecordForm::Temp(), RecordPurpose::Retry);
    // The minimap followed the fallen hero; it follows the new one.
    if (eng::GameObject* minimap = world().FindWithTag(tags::kMinimap))
        if (auto* onOff = minimap->GetComponent<MinimapOnOffC>())
            if (eng::GameObject* cam = onOff->minimapCam.get())
                if (auto* follow = cam->GetComponent<MinimapCameraC>()) follow->target = hero;
}

void InterimRespawnC::OnGUI() {
    if (darkness_ <= 0) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    eng::gui::DrawTexture({0, 0, screen.x, screen.y}, fade.get(), {0, 0, 0, darkness_});
}

void InterimRespawnC::Reflect(eng::Reflector<InterimRespawnC>& r) {
    ENG_FIELDS(r, stickHero, clickHero, fade, fadeSeconds, darkSeconds);
}

}  // namespace game

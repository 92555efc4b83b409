/*
 * Holds a camera over a target, steps its zoom, switches it on and off, and draws markers over its
 * picture. The target comes from the scene or from a lookup by tag shortly after the start;
 * without one, neither placement nor zoom runs. The markers share the camera's object and read its
 * current projection, so they follow its movement and zoom without being told.
 */
#include "game/control/minimap_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/hero.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kSizeStep = 10;
// Each limit is one step inside the range: 20 may shrink to 10 and 70 may grow to 80, while 15 is
// refused because it would give 5. Change them together with kSizeStep.
constexpr float kSmallestSizeToShrink = 20;  // at 10 a closer view is refused
constexpr float kLargestSizeToGrow = 70;     // at 80 a wider view is refused
}  // namespace

void MinimapCameraC::FindTarget() {
    if (!target) target = world().FindWithTag(tags::kPlayer);
}

eng::Routine MinimapCameraC::TakeTargetLater() {
    // A target already set ends the routine at once. Otherwise the lookup runs a single time, and
    // if it finds nothing the camera stays put until something else sets a target.
    if (target) co_return;
    co_await eng::Wait(0.1f);
    target = world().FindWithTag(tags::kPlayer);
}

void MinimapCameraC::Start() {
    StartRoutine(TakeTargetLater());
}

void MinimapCameraC::LateUpdate() {
    eng::GameObject* t = target.get();
    if (!t) return;
    if (auto* camera = GetComponent<eng::Camera>()) {
        const auto& input = world().Get<eng::Input>();
        if (input.GetKeyDown("[+]") && camera->orthographicSize >= kSmallestSizeToShrink) {
            // The size affects the picture only in orthographic projection, so the mode is
            // switched on with the step.
            camera->orthographic = true;
            camera->orthographicSize -= kSizeStep;
        }
        if (input.GetKeyDown("[-]") && camera->orthographicSize <= kLargestSizeToGrow) {
            camera->orthographic = true;
            camera->orthographicSize += kSizeStep;
        }
    }
    eng::Vec3 p = t->transform().position();
    transform().SetPosition({p.x, transform().position().y, p.z});
}

void MinimapCameraC::Reflect(eng::Reflector<MinimapCameraC>& r) {
    ENG_FIELDS(r, target);
    ENG_METHODS(r, FindTarget);
}

void MinimapOnOffC::OnOffCamera() {
    if (eng::GameObject* cam = minimapCam.get()) cam->SetActive(!cam->activeSelf());
}

void MinimapOnOffC::Update() {
    if (minimapCam && world().Get<eng::Input>().GetKeyDown("m")) OnOffCamera();
}

void MinimapOnOffC::Reflect(eng::Reflector<MinimapOnOffC>& r) {
    ENG_FIELDS(r, minimapCam);
    ENG_METHODS(r, OnOffCamera);
}

}  // namespace game

namespace game {

void MinimapMarkersC::OnGUI() {
    const auto* cam = GetComponent<eng::Camera>();
    if (!cam || !dot) return;
    const eng::Rect view = cam->pixelRect();  // from the bottom-left
    // A marker of `size` at a world point, when it falls inside the minimap.
    auto mark = [&](eng::Vec3 at, float size, eng::Color color) {
        const eng::Vec3 p = cam->WorldToScreenPoint(at);
        // The test uses screen pixels, the units of view, so it has to come before the conversion
        // to interface coordinates. Points outside are dropped, not moved to the edge.
        if (p.x < view.x || p.x > view.x + view.width || p.y < view.y || p.y > view.y + view.height) return;
        const eng::Vec2 spot = eng::gui::FromScreenPoint({p.x, p.y});
        eng::gui::DrawTexture({spot.x - size / 2, spot.y - size / 2, size, size}, dot.get(), color);
    };
    // Emptied on each pass so markers of earlier monsters do not linger; the vector keeps its
    // storage.
    monsters_.clear();
    world().FindGameObjectsWithTag(tags::kEnemy, monsters_);
    for (eng::GameObject* m : monsters_) mark(m->transform().position(), monsterSize, monsterColor);
    // Drawn after the monsters, so the hero's dots lie on top where they overlap.
    if (eng::GameObject* hero = FindHero(world())) {
        const eng::Transform& t = hero->transform();
        mark(t.position(), heroSize, heroColor);
        // orthographicSize is half the view's height in metres, so twice that over the pixel
        // height gives metres per pixel, and the interface scale turns it into metres per drawing
        // unit. With size 40, height 200 and scale 1 it is 0.4: for heroSize 10 the pointer dots
        // lie 4 and 6.8 metres ahead, drawn 7 and 4.9 units wide. The max prevents division by
        // zero.
        const float metresPerUnit = cam->orthographicSize * 2 * eng::gui::Scale() / std::max(view.height, 1.0f);
        for (float step : {1.0f, 1.7f})  // the pointer: two dots ahead of the hero
            mark(t.position() + t.forward() * (heroSize * step * metresPerUnit), heroSize * (1 - 0.3f * step), heroColor);
    }
}

void MinimapMarkersC::Reflect(eng::Reflector<MinimapMarkersC>& r) {
    ENG_FIELDS(r, dot, heroColor, monsterColor, heroSize, monsterSize);
}

}  // namespace game

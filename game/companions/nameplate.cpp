/*
 * Draws the name and hit point bar in each interface pass, from the StatusC looked up once in
 * Start. Without that status or a main camera nothing is drawn.
 */
#include "game/companions/nameplate.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"
#include "engine/ui/gui.h"
#include "game/combat/status.h"

namespace game {

namespace gui = eng::gui;

namespace {
constexpr float kNameHeight = 22;
const eng::Color kTrack{0.08f, 0.08f, 0.1f, 0.8f};
}  // namespace

void AllyNameplateC::Reflect(eng::Reflector<AllyNameplateC>& r) {
    ENG_FIELDS(r, height, width, barHeight, bar, fill, nameStyle);
}

void AllyNameplateC::Start() { status_ = GetComponent<StatusC>(); }

void AllyNameplateC::OnGUI() {
    const StatusC* status = status_.get();
    eng::Camera* camera = eng::Camera::main(world());
    if (!status || !camera) return;
    const eng::Vec3 s = camera->WorldToScreenPoint(transform().position() + eng::Vec3(0, height, 0));
    // A point behind the camera still projects to screen coordinates, so depth has to rule it out.
    if (s.z <= 0) return;
    const eng::Vec2 at = gui::FromScreenPoint({s.x, s.y});
    const float left = at.x - width / 2;
    gui::Label({left - 30, at.y - kNameHeight - 2, width + 60, kNameHeight}, status->characterName, nameStyle);
    // With 500 of 2000 hit points the share is 0.25, filling 17.5 of the default 70 units. A
    // maximum of zero gives an empty bar instead of a division by zero.
    const float share = status->maxHealth > 0 ? std::clamp(float(status->health) / float(status->maxHealth), 0.0f, 1.0f) : 0;
    gui::DrawTexture({left, at.y, width, barHeight}, bar.get(), kTrack);
    gui::DrawTexture({left, at.y, width * share, barHeight}, bar.get(), fill);
}

}  // namespace game

/*
 * Draws a rising text over a world point until its time is up. Start schedules the removal and
 * launches Glide, which keeps raising `glide`; OnGUI projects the anchor afresh and subtracts that
 * offset, so the text follows both camera and object.
 */
#include "game/combat/damage_popup.h"

#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/gui.h"

namespace game {

namespace {
constexpr int kGlideStep = 4;
constexpr float kGlideInterval = 0.05f;
constexpr float kLabelSize = 250;
}  // namespace

void FloatingText::Start() {
    world().Destroy(gameObject(), duration);
    StartRoutine(Glide());
}

eng::Routine FloatingText::Glide() {
    // Has no end of its own and relies on the object's removal. In the default 0.5 s the offset
    // grows from 300 to about 340.
    for (;;) {
        glide += kGlideStep;
        co_await eng::Wait(kGlideInterval);
    }
}

void FloatingText::OnGUI() {
    eng::Camera* camera = eng::Camera::main(world());
    if (!camera) return;
    eng::Vec3 s = camera->WorldToScreenPoint(transform().position());
    const eng::Vec2 at = eng::gui::FromScreenPoint({s.x, s.y});
    targetScreenPosition = {at.x - float(LeftOffset()), at.y - float(glide), s.z};
    // A depth of 0 or less means the point is not in front of the camera, where its projected x
    // and y would be misleading.
    if (s.z > 0)
        eng::gui::Label({targetScreenPosition.x, targetScreenPosition.y, kLabelSize, kLabelSize}, damage, fontStyle);
}

void DamagePopupC::Reflect(eng::Reflector<DamagePopupC>& r) {
    ReflectShared(r);
    ENG_FIELDS(r, posisi);
    ReflectRest(r);
}

void DamagePopup::Reflect(eng::Reflector<DamagePopup>& r) {
    ReflectShared(r);
    ReflectRest(r);
}

}  // namespace game

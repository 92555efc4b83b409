/*
 * Casts a ray ahead and turns a mount it meets into a prompt or a boarding. Update decides showUi
 * and OnGUI only draws from it. Both do nothing while the player is frozen.
 */
#include "game/vehicles/mount_activator.h"

#include "engine/core/world.h"
#include "engine/input/virtual_input.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/gui.h"
#include "game/core/global_condition.h"
#include "game/core/types.h"
#include "game/vehicles/mount_controller.h"

namespace game {

void MountActivatorC::Reflect(eng::Reflector<MountActivatorC>& r) {
    ENG_FIELDS(r, checkDistance, player, showUi, textStyle);
}

void MountActivatorC::Start() {
    if (!player) player = &transform().root().gameObject();
}

// The mount the look-ahead ray hits, or null. A collider tagged "Mount" that carries no
// mount controller is no mount. While `pressed`, the first hit of the press is logged.
eng::GameObject* MountActivatorC::MountAhead(bool pressed) {
    eng::RaycastHit hit;
    if (!world().Get<eng::PhysicsWorld>().Raycast(transform().position(), transform().forward(), hit, checkDistance))
        return nullptr;
    eng::GameObject* obj = hit.gameObject();
    if (!obj) return nullptr;
    if (pressed && !logged_) {
        world().log.Info(obj->name);
        logged_ = true;
    }
    return obj->CompareTag(tags::kMount) && obj->GetComponent<RideController>() ? obj : nullptr;
}

void MountActivatorC::Update() {
    if (GlobalConditionC::freezePlayer) return;
    // A held button counts, so walking up to a mount with it down boards as soon as the ray
    // reaches the mount.
    const bool pressed = world().Get<eng::VirtualInput>().GetButton(input::kFire1);
    if (!pressed) logged_ = false;
    eng::GameObject* mount = MountAhead(pressed);
    if (pressed && mount) {
        mount->GetComponent<RideController>()->GetOn();
        // Later updates return early while the player is frozen, so the flag would otherwise stay
        // true for the whole ride.
        showUi = false;
        return;
    }
    showUi = mount != nullptr;
}

void MountActivatorC::OnGUI() {
    if (!showUi || GlobalConditionC::freezePlayer) return;
    const eng::Vec2 screen = eng::gui::ScreenSize();
    // Halved as a whole number: a width of 1281 gives 640, and the 500-wide label starts at 390.
    const float w = float(int(screen.x) / 2);
    eng::gui::Label({w - 250, screen.y - 110, 500, 50}, "Press [F] to ride.", textStyle.get());
}

}  // namespace game

#include "game/control/register.h"

#include "game/control/cameras.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/control/minimap_camera.h"
#include "game/control/mouse_move.h"
#include "game/control/orbit_camera.h"
#include "game/control/player_animation.h"
#include "game/control/top_down_controller.h"
#include "game/control/trailing_camera.h"

namespace game::control {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<CharacterMotorC>("CharacterMotorC");
    r.Add<CharacterMouseMoveC>("CharacterMouseMoveC");
    r.Add<MouseMoveRaycast>("MouseMoveRaycast");
    r.Add<JoystickCanvas>("JoystickCanvas");
    r.Add<TopDownControllerC>("TopDownControllerC");
    r.Add<PlayerAnimationC>("PlayerAnimationC");
    r.Add<PlayerMecanimAnimationC>("PlayerMecanimAnimationC");
    r.Add<ARPGcameraC>("ARPGcameraC");
    r.Add<OrbitCamera>("OrbitCamera");
    r.Add<OrbitCameraC>("OrbitCameraC");
    r.Add<OrbitCameraCN>("OrbitCameraCN");
    r.Add<SmoothFollowC>("SmoothFollowC");
    r.Add<TopDownCameraC>("TopDownCameraC");
    r.Add<MinimapCameraC>("MinimapCameraC");
    r.Add<MinimapOnOffC>("MinimapOnOffC");
    r.Add<MinimapMarkersC>("MinimapMarkersC");
}

}  // namespace game::control

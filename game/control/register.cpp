/*
 * Enters the component types of player control and cameras, with the motor, minimap and underwater
 * ones, into the world's registry.
 */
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
#include "game/control/underwater.h"

namespace game::control {

// A component type added to this group needs its header included above and a line here.
void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, CharacterMotorC);
    ENG_COMPONENT(r, CharacterMouseMoveC);
    ENG_COMPONENT(r, MouseMoveRaycast);
    ENG_COMPONENT(r, JoystickCanvas);
    ENG_COMPONENT(r, TopDownControllerC);
    ENG_COMPONENT(r, PlayerAnimationC);
    ENG_COMPONENT(r, PlayerMecanimAnimationC);
    ENG_COMPONENT(r, ARPGcameraC);
    // The bases OrbitCameraBase and RaisedOrbitCamera have no line of their own: both leave hooks
    // such as Steer pure virtual, so no object of either type can be created.
    ENG_COMPONENT(r, OrbitCamera);
    ENG_COMPONENT(r, OrbitCameraC);
    ENG_COMPONENT(r, OrbitCameraCN);
    ENG_COMPONENT(r, SmoothFollowC);
    ENG_COMPONENT(r, TopDownCameraC);
    ENG_COMPONENT(r, MinimapCameraC);
    ENG_COMPONENT(r, MinimapOnOffC);
    ENG_COMPONENT(r, MinimapMarkersC);
    ENG_COMPONENT(r, UnderwaterC);
    ENG_COMPONENT(r, UnderwaterControllerC);
}

}  // namespace game::control

/*
 * Turns stick or keyboard input into a direction for the character motor each frame. Update only
 * writes the motor's input fields and the hero's rotation; the motor does the moving.
 */
#include "game/control/top_down_controller.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"
#include "engine/render/camera.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "game/control/joystick.h"
#include "game/core/sound.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kTiny = 0.00001f;

// Guards the division: a vector no longer than kTiny becomes zero instead of a huge or undefined
// direction.
eng::Vec3 NormalizedOrZero(eng::Vec3 v) {
    const float length = glm::length(v);
    return length <= kTiny ? eng::Vec3(0) : v / length;
}
}  // namespace

void TopDownControllerC::Awake() {
    if (!motor) motor = GetComponent<CharacterMotorC>();
    FindStick(world(), joyStick);
}

void TopDownControllerC::Update() {
    CharacterMotorC* m = motor.get();
    if (!m || world().time.timeScale == 0) return;  // a window or a dialogue page has paused the game
    if (const StatusC* s = GetComponent<StatusC>(); s && (s->freeze || s->flinch)) {
        // The motor holds its last input, so the direction must be zeroed or a frozen or flinching
        // hero would walk on.
        m->inputMoveDirection = {0, 0, 0};
        return;
    }
    const eng::VirtualInput& controls = world().Get<eng::VirtualInput>();
    const eng::Vec2 in = MoveInput(controls.device(), FindStick(world(), joyStick));

    const eng::Vec3 direction = CameraRelativeDirection(world(), in);

    if (in.x != 0 || in.y != 0) {
        // A swing or cast keeps facing the foe the attack controller turned the hero to.
        const AttackTriggerC* attack = GetComponent<AttackTriggerC>();
        if (direction != eng::Vec3(0) && !(attack && attack->isCasting))
            transform().SetRotation(eng::LookRotation(direction));
        PlayWhileQuiet(gameObject(), walkingSound);
    }
    // Written on frames without input too; the zero direction is what stops the walk.
    m->inputMoveDirection = direction;
    m->inputJump = controls.GetButton(input::kJump);
}

eng::Vec3 CameraRelativeDirection(eng::World& world, eng::Vec2 in) {
    eng::Vec3 forward(0);
    if (const eng::Camera* cam = eng::Camera::main(world)) {
        const eng::Vec3 f = cam->transform().forward();
        forward = NormalizedOrZero({f.x, 0, f.z});
    }
    // Forward turned a quarter about the vertical: (0, 0, 1) gives (1, 0, 0). Without a main
    // camera, or with one looking straight down, both axes are zero and so is the result.
    const eng::Vec3 right(forward.z, 0, -forward.x);
    // With that heading, an input of (1, 1) sums to (1, 0, 1) and comes out as about (0.71, 0,
    // 0.71), so diagonals are no faster.
    return NormalizedOrZero(in.y * forward + in.x * right);
}

void TopDownControllerC::Reflect(eng::Reflector<TopDownControllerC>& r) {
    ENG_FIELDS(r, motor, joyStick, walkingSound);
}

}  // namespace game

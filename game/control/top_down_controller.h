#pragma once
// The stick scheme's movement: reads the keyboard axes or the on-screen stick, turns
// them into a direction relative to the main camera's heading and hands it to the
// character motor on the same object, which accelerates, slopes, falls and jumps.
// Any non-zero input moves at the motor's full speed: the deflection only chooses the
// direction. The hero faces where it walks.
#include "engine/audio/audio_clip.h"
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class World;
}

namespace game {

class CharacterMotorC;
class JoystickCanvas;
class StatusC;

class TopDownControllerC : public eng::Component {
public:
    eng::Ref<CharacterMotorC> motor;             // the hero's motor, taken from this object when created
    eng::Ref<JoystickCanvas> joyStick;           // the on-screen stick; unset or gone: the one tagged "JoyStick"
    eng::AssetRef<eng::AudioClip> walkingSound;  // played once whenever the hero walks and its AudioSource is quiet

    void Awake() override;
    void Update() override;

    static void Reflect(eng::Reflector<TopDownControllerC>& r);
};

// The stick input `in` (x right, y forward) as a flat world direction relative to the
// main camera's heading, of length 1, or zero for no input (or no camera heading).
eng::Vec3 CameraRelativeDirection(eng::World& world, eng::Vec2 in);

}  // namespace game

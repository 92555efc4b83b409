#pragma once
// Swimming. UnderwaterC sits on a body of water and watches two heights against its
// surface: with the camera below it the scene takes on underwater fog and light; with
// the hero below surface - surfaceEnterPlus the hero splashes in, keeps walking physics
// for divingTime seconds and then swims (its stick controller, motor and animation
// driver off, UnderwaterControllerC on); back above surface - surfaceExitPlus it is
// pushed up out of the water for 0.2 s and walks again.
//
// A water object with a collider counts only above and below that collider's
// footprint, so two waters at one height do not both take the hero. A hero without
// UnderwaterControllerC only counts as in or out of the water. A mount ridden into the
// water is thrown off ("Deactivate") and the rider swims.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class AnimationClip;
class Animator;
class AudioClip;
}  // namespace eng

namespace game {

class CharacterMotorC;
class JoystickCanvas;

class UnderwaterC : public eng::Component {
public:
    eng::Ref<eng::GameObject> surface;         // its height is the water surface; unset: own object
    float surfaceEnterPlus = 0.4f;             // the hero swims once lower than surface - this
    float surfaceExitPlus = 0.95f;             // the hero walks again once higher than surface - this
    float fogDensity = 0.04f;                  // underwater fog
    eng::Color fogColor{0, 0.4f, 0.7f, 0.6f};  //
    float divingTime = 1;                      // seconds from the splash to swimming
    eng::TemplateRef hitEffect;                // the splash, spawned at the hero
    bool defaultFog = false;                   // the look restored above water: taken
    eng::Color defaultFogColor{0, 0, 0, 1};    //   from the scene each time the camera
    float defaultFogDensity = 0;               //   goes under
    eng::Color defaultLightColor{1, 1, 1, 1};  //   and from mainLight
    float defaultLightIntensity = 1;           //
    eng::Ref<eng::GameObject> mainLight;       // the scene's main light (an object with a Light)
    eng::Color underWaterLightColor{0, 0.4f, 0.7f, 0.6f};
    float underWaterIntensity = 0.5f;
    bool cannotAttack = true;                  // the hero cannot attack while swimming
    bool onEnter = false;                      // a switch is under way
    bool onUnderwater = false;                 // the hero swims
    eng::Ref<eng::GameObject> mainCam;         // unset: the object tagged "MainCamera"
    eng::Ref<eng::GameObject> player;          // unset: the hero
    bool jumping = false;                      // the hero is pushed out of the water

    eng::Routine ActivateWaterController();
    eng::Routine ActivateGroundController();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(eng::Reflector<UnderwaterC>& r);

private:
    float SurfaceY() const;
    bool Over(eng::Vec3 p) const;
    void Look();
    void SetUnderwaterLook(bool under);
    void Walk(eng::GameObject& hero);

    bool lookUnder_ = false;    // the underwater look is on
    bool frozeAttack_ = false;  // this water set AttackTriggerC.freeze
};

class UnderwaterControllerC : public eng::Component {
public:
    eng::Ref<CharacterMotorC> motor;    // the walking motor; own
    float swimSpeed = 5;                // metres per second at full input
    eng::AssetRef<eng::AudioClip> swimSound;  // one stroke, repeated on the own AudioSource while swimming; optional
    eng::Ref<eng::GameObject> mainModel;  // carries the swim clips; AttackTriggerC.mainModel, else own
    eng::Ref<eng::GameObject> mainCam;  // unset: the object tagged "MainCamera"
    eng::AssetRef<eng::AnimationClip> swimIdle, swimForward, swimRight, swimLeft, swimBack;
    float animationSpeed = 1;           // of the four moving swim clips
    float surfaceExit = 0;              // above this height the swimmer only turns to dive
    bool useMecanim = false;            // animate through the animator
    eng::Ref<eng::Animator> animator;   // from PlayerMecanimAnimationC
    std::string moveHorizontalState = "horizontal", moveVerticalState = "vertical", jumpState = "jump";
    eng::Ref<JoystickCanvas> joyStick;  // from TopDownControllerC
    float moveHorizontal = 0, moveVertical = 0;  // the input of this frame
    bool mobileJump = false;            // kept for scene data; not read

    void MecanimEnterWater();
    void MecanimExitWater();

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<UnderwaterControllerC>& r);

private:
    void RefreshMecanim();
    void Turn(float v);
    void Animate(float h, float v);
};

}  // namespace game

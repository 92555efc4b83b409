#pragma once
// The stick scheme's body animation, from the same input as TopDownControllerC: clips
// cross-faded by PlayerAnimationC, or the parameters of a state-machine Animator set by
// PlayerMecanimAnimationC. Ground contact is the character mover's "below" flag.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class CharacterController;
}  // namespace eng

namespace game {

class JoystickCanvas;

class PlayerAnimationC : public eng::Component {
public:
    float runMaxAnimationSpeed = 1;       // playback speed of run, right and left
    float backMaxAnimationSpeed = 1;      // playback speed of back
    eng::Ref<eng::GameObject> player;     // whose character mover is tested for ground; unset: this object
    eng::Ref<eng::GameObject> mainModel;  // carries the clips; unset: StatusC.mainModel, else this object
    eng::AssetRef<eng::AnimationClip> idle, run, right, left, back;
    eng::AssetRef<eng::AnimationClip> jump;  // optional; held at its last frame once it ends
    eng::AssetRef<eng::AnimationClip> hurt;  // optional; handed to StatusC.hurt on layer 5
    eng::Ref<JoystickCanvas> joyStick;       // unset or gone: the one tagged "JoyStick"

    // Takes mainModel from AttackTriggerC.mainModel (this object when unset) and applies
    // the clip speeds again (after a weapon swapped the clips).
    void AnimationSpeedSet();

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<PlayerAnimationC>& r);

private:
    eng::Animation* Legacy() const;
    void ApplySpeeds();
    eng::Ref<eng::CharacterController> controller_;
};

class PlayerMecanimAnimationC : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;                // whose character mover is tested; unset: this object
    eng::Ref<eng::GameObject> mainModel;             // carries the animator; unset: StatusC.mainModel, else this object
    eng::Ref<eng::Animator> animator;                // unset: the one on mainModel
    eng::Ref<eng::CharacterController> controller;   // unset: the player's
    std::string moveHorizontalState = "horizontal";  // float parameter fed with the sideways input
    std::string moveVerticalState = "vertical";      // float parameter fed with the forward input
    std::string jumpState = "jump";                  // bool parameter, true while airborne
    std::string hurtState = "hurt";                  // bool parameter, mirrors StatusC.flinch
    bool jumping = false;                            // last seen: airborne
    bool attacking = false;                          // last seen: AttackTriggerC.isCasting
    bool flinch = false;                             // last seen: StatusC.flinch
    eng::Ref<JoystickCanvas> joyStick;               // unset or gone: the one tagged "JoyStick"

    // Clears the jumpState flag and plays state `anim` at once.
    void AttackAnimation(std::string anim);
    // Plays state `anim` at once (stun, web).
    void PlayAnim(std::string anim);
    // Sets the int parameter "weaponType" to `val` and plays the state `idle` at once.
    void SetWeaponType(int val, const std::string& idle);

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<PlayerMecanimAnimationC>& r);

private:
    void FillReferences();
};

}  // namespace game

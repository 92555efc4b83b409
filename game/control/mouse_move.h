#pragma once
// The click-to-move scheme. Pressing or holding "Fire1" (a tap on a touch screen) on
// the ground walks the hero there; on a monster ("Enemy") it walks to within
// targetApproachDistance and attacks whenever it is in range and no attack runs; on a
// talkable character ("NPC") it walks to within npcInteractRange and sends it
// sendMsgNpc once. The hero's body animation is driven here too, by clips or by the
// state-machine animator. A press over the interface is not a move order: onUi (from
// MouseMoveRaycast) and the interface's own pointer test both keep it out.
//
// Distances are metres on the ground plane; moveSpeed metres per second of game time.
// Sits beside StatusC, AttackTriggerC, a CharacterController and CharacterMotorC (which
// supplies gravity and canControl; its input stays zero).
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/interface.h"

namespace eng {
class AnimationClip;
class AudioClip;
class Animation;
class Animator;
class CharacterController;
class NavMeshAgent;
class Texture;
struct Ray;
struct RaycastHit;
}  // namespace eng

namespace game {

class CharacterMouseMoveC : public eng::Component {
public:
    enum class AnimMode : int32_t {
        Legacy = 0,   // clips played by name with cross-fades
        Mecanim = 1,  // a state-machine animator driven by named parameters
    };
    friend constexpr std::array<eng::EnumEntry<AnimMode>, 2> EnumEntries(AnimMode) {
        return {{{"Legacy", AnimMode::Legacy}, {"Mecanim", AnimMode::Mecanim}}};
    }

    struct LegacyAnim {
        eng::AssetRef<eng::AnimationClip> idle;  // while standing
        eng::AssetRef<eng::AnimationClip> run;   // while walking to a destination
        eng::AssetRef<eng::AnimationClip> hurt;  // handed to StatusC.hurt, on layer 5
        float runAnimationSpeed = 1.2f;          // playback speed of run
        static void Reflect(eng::Reflector<LegacyAnim>& r);
    };

    eng::Ref<eng::GameObject> mainModel;       // carries the clips or the animator; unset: StatusC.mainModel
    float moveSpeed = 6;                       // metres per second
    eng::AssetRef<eng::Texture> attackCursor;  // drawn at the pointer over a monster; unset: none
    float targetApproachDistance = 2;          // stop distance before a locked monster
    eng::TemplateRef clickEffect;              // spawned where the ground was pressed; optional
    eng::AssetRef<eng::AudioClip> walkingSound;  // played on the own AudioSource while walking; optional
    eng::Vec3 moveDestination{0, 0, 0};        // current walking goal
    eng::Ref<eng::GameObject> lockOnTarget;    // the monster or talkable character walked to
    bool moving = false;                       // a move order is in progress
    bool movingAnim = false;                   // the hero moved this frame (run rather than idle)
    float dist = 0.1f;                         // stop distance of the current order
    bool showIcon = false;                     // the pointer is over a monster
    AnimMode animationType = AnimMode::Legacy;
    LegacyAnim legacyAnimationSet;
    eng::Ref<eng::Animator> animator;     // on mainModel, for Mecanim
    float npcInteractRange = 1.2f;        // stop distance before a talkable character
    std::string sendMsgNpc = "Activate";  // sent to a reached talkable character
    bool useNavMeshAgent = false;         // walk with the NavMeshAgent on this object instead of straight lines
    bool onUi =
        false;  // the pointer is over an on-screen widget (MouseMoveRaycast); counts in the frame it was written

    // Ends any move order: destination here, no walking, idle.
    void StopMoving();
    // Legacy: run's speed, and hurt to StatusC and layer 5 (again after clips were swapped).
    void SetAnimationSpeed();
    // Sets the animator's int "weaponType" to `val` and plays the state `idle` at once.
    void SetWeaponType(int val, const std::string& idle);
    // Faces where the pointer ray meets the ground plane through the hero.
    void LookMouse();
    // A move order from what the pointer ray hits.
    void CharacterMoveTowards();
    // One frame of walking toward `target` (its height ignored).
    void MoveTowardsTarget(eng::Vec3 target);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(eng::Reflector<CharacterMouseMoveC>& r);

private:
    friend class MouseMoveRaycast;
    bool PointerRay(eng::Ray& ray) const;
    bool PointerHit(eng::RaycastHit& hit) const;
    bool OverInterface() const;
    eng::Animation* Legacy() const;
    eng::NavMeshAgent* Agent() const;
    eng::Ref<eng::CharacterController> controller_;
    int onUiFrame_ = -1;  // the frame MouseMoveRaycast last wrote onUi
};

// On the interface canvas: marks the hero's onUi while the pointer is over one of this
// canvas's widgets on the interface layer, so the press is not a move order.
class MouseMoveRaycast : public eng::Component {
public:
    eng::Ref<CharacterMouseMoveC> player;  // unset: the one on the object tagged "Player"

    void Update() override;

    static void Reflect(eng::Reflector<MouseMoveRaycast>& r);

private:
    std::vector<eng::Interface::WidgetHit> hits_;
};

}  // namespace game

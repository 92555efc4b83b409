#pragma once
// The hero's fighting component. It turns attack presses into a combo of swings (each
// swing spawns the equipped weapon's attack template at the attack point and stamps
// its payload with the hero's powers and the side "Player"), casts the three skill
// slots with their mana costs, turns the hero toward the nearest foe before each swing
// or cast, pushes the hero back while it flinches, and holds the hero's interaction
// prompt: the one object the hero may interact with now and the message to send it.
//
// Input, every frame: key "j" held requests swings; keys "1", "2", "3" pressed cast
// slots 0, 1, 2; key "e" pressed interacts. The on-screen controls publish buttons
// under the same names: "j" held swings like the key, "1" to "3" call TriggerSkill
// (which, unlike the keys, waits for nextFire) and "e" interacts.
//
// Times are seconds of game time; speeds metres per second. Sits beside StatusC, a
// CharacterController, CharacterMotorC and one of the movement components.
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"
#include "game/core/interaction.h"

namespace eng {
class Animation;
class AnimationClip;
class Animator;
class AudioClip;
class CharacterController;
class Collider;
class GuiStyle;
class Text;
class Texture;
}  // namespace eng

namespace game {

class StatusC;

// Clears the animator's flag `jumpFlag` and plays `state` at once: how attack and cast
// animations start on heroes animated by a state machine.
void PlayAttackState(eng::Animator& animator, const std::string& jumpFlag, const std::string& state);

class AttackTriggerC : public eng::Component, public InteractionPrompt {
public:
    // Movement while a swing plays.
    enum class whileAtk {
        MeleeFwd = 0,  // no steering; the hero lunges forward for 0.2 s at the start of each swing
        Immobile = 1,  // no steering
        WalkFree = 2,  // the hero keeps control
    };
    friend constexpr std::array<eng::EnumEntry<whileAtk>, 3> EnumEntries(whileAtk) {
        return {{{"MeleeFwd", whileAtk::MeleeFwd}, {"Immobile", whileAtk::Immobile}, {"WalkFree", whileAtk::WalkFree}}};
    }

    // One skill slot; a slot without skillPrefab is empty.
    struct SkilAtk {
        eng::AssetRef<eng::Texture> icon;                  // picture for the interface
        eng::TemplateRef skillPrefab;                      // the skill's attack object
        eng::AssetRef<eng::AnimationClip> skillAnimation;  // cast clip (or animator state of that clip)
        float skillAnimationSpeed = 1;                     // playback speed of the legacy cast clip
        int manaCost = 10;                                 // paid when the cast ends
        bool cantStack = false;  // casting again removes the previous object of this slot kind
        static void Reflect(eng::Reflector<SkilAtk>& r);
    };

    // Automatic facing before each swing and cast.
    struct LockOn {
        bool enable = true;
        float radius = 5;                      // of the search sphere, metres
        float lockOnRange = 4;                 // the sphere's centre lies this far in front of the hero, metres
        eng::Ref<eng::GameObject> lockTarget;  // the last target; cleared at each search
        eng::Ref<eng::GameObject> target;      // the last target; kept when a search finds none
        static void Reflect(eng::Reflector<LockOn>& r);
    };

    struct AtkSound {
        std::vector<eng::AssetRef<eng::AudioClip>> attackComboVoice{3};  // one per combo step; empty entries are silent
        eng::AssetRef<eng::AudioClip> magicCastVoice;
        eng::AssetRef<eng::AudioClip> hurtVoice;  // given to StatusC.hurtVoice when the hero is created
        static void Reflect(eng::Reflector<AtkSound>& r);
    };

    // The prompt on a retained canvas instead of the immediate-mode button.
    struct CanvasObj {
        bool useCanvas = false;                     // show the prompt on the canvas below, not as a button of its own
        eng::Ref<eng::GameObject> activatorButton;  // shown while an activator is set
        eng::Ref<eng::Text> activatorText;          // shows "[E] " and the caption
        eng::Ref<eng::GameObject> aimIcon;          // kept for scene data; nothing drives it
        static void Reflect(eng::Reflector<CanvasObj>& r);
    };

    eng::Ref<eng::GameObject> mainModel;    // carries the clips or the animator; StatusC.mainModel, else this object
    bool useMecanim = false;                // animate through the Animator on mainModel instead of legacy clips
    eng::Ref<eng::GameObject> attackPoint;  // where attack objects spawn (its position and rotation)
    eng::TemplateRef attackPrefab;          // the equipped weapon's attack object
    whileAtk whileAttack = whileAtk::MeleeFwd;
    LockOn autoLockTarget;
    std::array<SkilAtk, 3> skill;
    bool atkDelay = false;      // the recovery after a combo's last swing: blocks everything
    bool freeze = false;        // the controller does nothing
    float attackSpeed = 0.15f;  // from a swing's hit to the next swing
    float nextFire = 0;         // game time before which no new swing starts
    float atkDelay1 = 0.1f;     // from the start of a swing's clip to the spawn of its attack object
    float skillDelay = 0.3f;    // after a skill's release until control returns
    std::vector<eng::AssetRef<eng::AnimationClip>> attackCombo{
        3};                                // one clip per combo step; its length is the combo's
    float attackAnimationSpeed = 1;        // playback speed of legacy combo clips
    bool meleefwd = false;                 // the forward lunge runs
    bool isCasting = false;                // a swing or a skill runs
    bool useSkill = false;                 // a skill runs
    int c = 0;                             // index of the next combo step
    int conCombo = 0;                      // swings requested and not yet delivered
    eng::Ref<eng::GameObject> Maincam;     // the hero's camera, spawned when the hero is created
    eng::TemplateRef MaincamPrefab;        // unset: the scene's camera stays
    eng::TemplateRef attackPointPrefab;    // spawned as the attack point when attackPoint is unset
    // actvateObj, actvateMsg, buttonText: the prompt (InteractionPrompt).
    eng::AssetRef<eng::Texture> button;    // drawn behind the prompt button
    bool showButton = false;               // draw the prompt as an immediate-mode button (tap or click: Activator)
    eng::AssetRef<eng::GuiStyle> buttonTextStyle;  // style of the prompt button; unset: the skin's button
    CanvasObj canvasElement;
    int str = 0;   // physical power of swings and skills (StatusC.addAtk)
    int matk = 0;  // magic power (StatusC.addMatk)
    AtkSound sound;
    eng::Ref<eng::GameObject> cantStackPrefab;  // the last non-stacking skill object
    eng::Ref<eng::Animator> animator;           // on mainModel, when useMecanim
    std::string jumpState = "jump";             // the animator flag cleared before every attack animation

    // Requests one swing (the attack button; click-to-move on reaching a monster).
    void TriggerAttack();
    // Casts slot `sk` (0 to 2; others do nothing) when nextFire has passed, nothing is
    // being cast and the slot is filled.
    void TriggerSkill(int sk);
    // Sends actvateMsg to the activator (nothing while StatusC.freeze is set).
    void Activator();
    // Switches to the Animator on mainModel.
    void SetMecanim();
    // Faces the nearest "Enemy" or "NPC" in front (about the vertical only).
    void LockOnEnemy();
    // Clears the animator flag named by jumpState and plays state `anim` at once.
    void AttackAnimation(std::string anim);

    eng::Routine AttackCombo();
    eng::Routine MagicSkill(int skillID);
    eng::Routine MeleeDash();

    void Awake() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(eng::Reflector<AttackTriggerC>& r);

private:
    StatusC* Status() const;
    eng::Animation* LegacyAnimation() const;
    void RefreshPowers();
    void SetControl(bool on);
    void PlayVoice(const eng::AudioClip* clip);
    eng::GameObject* SpawnAttack(const eng::TemplateRef& prefab);
    bool Blocked() const;
    bool FoeInReach() const;
    void Push(eng::Vec3 motion);
    float AnimatorClipSeconds();
    void ShowPrompt() override;

    eng::Ref<eng::CharacterController> controller_;
    std::vector<eng::Collider*> scratch_;
};

}  // namespace game

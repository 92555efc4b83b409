#pragma once
// One step of an event sequence. Every EventSetting on an object is a step of the
// sequence its EventActivator runs; their order on the object is the order of the
// steps (step 0 first). A step performs the action of its `type` (the table in
// game/events/actions/) and then hands control on: to the next step, to another step,
// to the end of the sequence, or to a wait that moves on later (a dialogue until the
// player dismisses it, a timer, an object travelling to a destination).
//
// The global switches and variables are class-wide: alive for the whole run (reset
// when a world starts), never saved. Indices outside 0..299 log one line and end the
// sequence.
#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class AnimationClip;
class AudioClip;
class Image;
class Light;
class Material;
class Sprite;
class Text;
}  // namespace eng

namespace game {

class EventActivator;
class MovingLookingEvent;

// How ControlVariable changes a variable.
enum class IntValueSet { Equal = 0, Plus = 1, Minus = 2, Multiply = 3, Divide = 4 };
constexpr std::array<eng::EnumEntry<IntValueSet>, 5> EnumEntries(IntValueSet) {
    return {{{"Equal", IntValueSet::Equal},
             {"Plus", IntValueSet::Plus},
             {"Minus", IntValueSet::Minus},
             {"Multiply", IntValueSet::Multiply},
             {"Divide", IntValueSet::Divide}}};
}

// How ConditionCheck compares a variable with its operand; other values fail.
enum class ConditionChecker { GreaterOrEqual = 0, Greater = 1, Equal = 2, LessOrEqual = 3, Less = 4, NotEqual = 5 };
constexpr std::array<eng::EnumEntry<ConditionChecker>, 6> EnumEntries(ConditionChecker) {
    return {{{"GreaterOrEqual", ConditionChecker::GreaterOrEqual},
             {"Greater", ConditionChecker::Greater},
             {"Equal", ConditionChecker::Equal},
             {"LessOrEqual", ConditionChecker::LessOrEqual},
             {"Less", ConditionChecker::Less},
             {"NotEqual", ConditionChecker::NotEqual}}};
}

// `value` compared with `operand` by `c` (>=, >, =, <=, <, !=); any other value fails.
bool Holds(ConditionChecker c, int value, int operand);

// Kept for scene data: `boolVar` chooses what ConditionCheck tests.
enum class CondiCheckForm { Variable = 0, Boolean = 1 };
constexpr std::array<eng::EnumEntry<CondiCheckForm>, 2> EnumEntries(CondiCheckForm) {
    return {{{"Variable", CondiCheckForm::Variable}, {"Boolean", CondiCheckForm::Boolean}}};
}

// The actions a step can perform.
enum class ParametersType {
    Dialogue,
    Wait,
    ActivateOtherEvent,
    SpawnPrefabAtObject,
    GoToEvent,
    FreezeAll,
    MoveObjectTowards,
    EnableObject,
    DisableObject,
    DeleteObject,
    PlayLegacyAnimation,
    PlayMecanimAnimation,
    ControlBoolean,
    ControlVariable,
    ConditionCheck,
    PlayBGM,
    PlayOneShotAudio,
    ChangeScene,
    SetObjectLocation,
    SetObjectRotation,
    SetObjectAtObjectPosition,
    LookAtTarget,
    StopMovingAndLooking,
    SetParent,
    Unparent,
    AmbientEditor,
    LightEditor,
    FadeImage,
    MoveImage,
    ScreenShake,
    BreakEvent,
    SetCameraTarget,
    LockCamera,
    AddCash,
    AddSkillPoint,
    AddStatusPoint,
    AddItem,
    AddEquipment,
    SetTimeScale,
    AddQuest,
    SendMessage,
};
inline constexpr int kActionCount = int(ParametersType::SendMessage) + 1;
const std::array<eng::EnumEntry<ParametersType>, kActionCount>& ActionNames();
inline const std::array<eng::EnumEntry<ParametersType>, kActionCount>& EnumEntries(ParametersType) {
    return ActionNames();
}
// The action's name ("Dialogue", "Wait", ...); "?" for a value outside the table.
const char* ActionName(ParametersType type);

// What a step that has not moved on waits for.
enum class StepWait { None, Player, Timer, Arrival };

class EventSetting : public eng::Component {
public:
    static constexpr int kGlobals = 300;
    static inline std::array<bool, kGlobals> globalBoolean{};  // the world's switches
    static inline std::array<int, kGlobals> globalInt{};       // the world's variables
    static inline eng::Ref<eng::GameObject> mainPlayer;  // the hero as ChangeScene, LookAtTarget and spawning see it

    ParametersType type = ParametersType::Dialogue;  // the action of this step
    std::string message;                             // Dialogue: the text
    eng::Ref<eng::GameObject> target;                // the object acted on
    eng::Ref<eng::GameObject> target2;               // destination, look-at object, new parent, pose source
    bool targetIsPlayer = false;                     // act on the hero instead of `target`
    float floatVar = 2.0f;                           // wait seconds; move or look speed; fog density; shake strength
    float floatVar2 = 0;                             // reach distance; bounce intensity; shake duration
    float floatVar3 = 1.0f;                          // time scale; shadow strength; fade seconds
    float floatVar4 = 50;                            // image movement speed, units per second
    float floatVar5 = 50;                            // image resizing speed, units per second
    eng::Vec3 vector3Var{0, 0, 0};                   // local position; rotation angles; image destination
    eng::Vec3 vector3Var2{0, 0, 0};                  // kept for scene data
    eng::Vec2 vector2Var{100, 100};                  // image size
    eng::TemplateRef objectVar;                      // template to spawn
    eng::Ref<EventActivator> eventVar;               // another sequence to start
    std::string msgString;                           // message to send, to the spawned object, on arrival, on a pass
    std::string msgString2;                          // message on a failed check
    int intVar = 0;   // switch or variable index; step; item, equipment or quest id; amount; layer
    int intVar2 = 0;  // operand of variable actions and checks; item quantity
    int intVar3 = 0;  // step run when a check passes
    int intVar4 = 0;  // step run when a check fails
    bool boolVar = false;
    bool boolVar2 = false;
    bool boolVar3 = false;
    bool boolVar4 = true;
    bool boolVar5 = false;
    bool sendBack = false;    // MoveObjectTowards: wait for the arrival before moving on
    bool stopMoving = false;  // MoveObjectTowards: stop on arrival
    eng::AssetRef<eng::AnimationClip> animClip;
    eng::AssetRef<eng::AudioClip> audiClip;
    std::string stringVar;                 // speaker name; scene name; animator trigger
    std::string stringVar2;                // spawn point of ChangeScene
    eng::Color colorVar{1, 1, 1, 1};       // first portrait tint; fog, light or fade start colour
    eng::Color colorVar2{0, 0, 0, 1};      // fade end colour
    eng::Color colorVar3{1, 1, 1, 1};      // second portrait tint
    eng::AssetRef<eng::Material> matVar;   // sky material
    eng::Ref<eng::Light> lightVar;         // light to change
    float lightIntesity = 0.5f;            // its intensity
    eng::Ref<eng::Image> imageVar;         // first portrait; image to fade or move
    eng::Ref<eng::Image> imageVar2;        // second portrait
    eng::Ref<eng::Image> textBoxVar;       // dialogue box background
    eng::Ref<eng::Text> showText;          // dialogue text
    eng::Ref<eng::Text> nameText;          // speaker name
    eng::AssetRef<eng::Sprite> spriteVar;  // kept for scene data
    IntValueSet math = IntValueSet::Equal;
    ConditionChecker condi = ConditionChecker::GreaterOrEqual;
    CondiCheckForm condiForm = CondiCheckForm::Variable;
    std::string note, noteId;  // authoring notes

    // ---- The interpreter ----
    // Runs this step (its sequence's current step).
    void Activate();
    // Runs the step after the current one, or ends the sequence after the last.
    void NextEvent();
    // Runs step `id`; outside the list: one log line and the sequence ends.
    void GoToEvent(int id);
    // The object acted on: the hero when `targetIsPlayer` (stored as the hero the
    // rewards see), else `target`; null with the fixed log line when there is none.
    eng::GameObject* SetTarget();
    // globalInt[intVar] compared with intVar2 by `condi`; false for an index outside the table.
    bool CheckCondition();

    // ---- Parts of the actions ----
    void StartDialogue();
    // The dialogue's typewriter was dismissed: hides the dialogue widgets and moves on.
    void FinishDialogue();
    eng::Routine Waiting();
    void SpawnPrefab(int mode);
    void SetSkyFog();
    void SetLight();
    void ShakeCamera();

    // ---- Used by the actions and the waits ----
    EventActivator* sequence() const;
    int StepIndex() const;
    // The step waits for `what` (the mover that must arrive, for Arrival).
    void BeginWait(StepWait what, MovingLookingEvent* mover = nullptr);
    // What this step's wait was for ended: moves on once, only while it still waits.
    void EndWait(StepWait what);
    // The sequence ended or moved elsewhere: a late wake-up of this step does nothing.
    void CancelWait() { waiting_ = StepWait::None; }
    StepWait waiting() const { return waiting_; }
    float waitLeft() const;  // seconds of the timer still to run
    // The object whose arrival the step waits for, or null.
    eng::GameObject* arrivalOf() const;
    // A switch or variable index inside the tables; otherwise one log line naming the
    // step and the sequence ends.
    bool CheckedGlobal(int index);
    // The hero as the reward actions see it, or null (never found by a step acting on
    // the hero: nothing; found once and gone since: the hero is looked up again).
    eng::GameObject* RewardHero();
    // The hero as spawning, looking and scene changes see it, looked up when missing.
    eng::GameObject* EventHero();
    // Writes a configuration gap to the log (one fixed line).
    void Gap(const char* text);

    static void Reflect(eng::Reflector<EventSetting>& r);
    static void ResetClassValues();

private:
    StepWait waiting_ = StepWait::None;
    float waitEnd_ = 0;
    unsigned waitTicket_ = 0;
    eng::Ref<eng::GameObject> moverObject_;
};

}  // namespace game

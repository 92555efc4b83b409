#pragma once
// Shared types of the game: tags, sides and who they hurt, elements, attack types,
// goods kinds and input names. Every subsystem uses these words.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace game {

namespace tags {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kEnemy = "Enemy";
inline constexpr std::string_view kAlly = "Ally";
inline constexpr std::string_view kAlly2 = "Ally2";
inline constexpr std::string_view kAlly3 = "Ally3";
inline constexpr std::string_view kNpc = "NPC";
inline constexpr std::string_view kWall = "Wall";
inline constexpr std::string_view kMainCamera = "MainCamera";
inline constexpr std::string_view kMinimap = "Minimap";
inline constexpr std::string_view kMount = "Mount";
inline constexpr std::string_view kTriggerEvent = "TriggerEvent";
inline constexpr std::string_view kJoyStick = "JoyStick";
inline constexpr std::string_view kCampoint = "Campoint";
}  // namespace tags

// The side an attack object carries: "Player" (the hero and allies) or "Enemy"
// (monsters, non-player characters, traps, turrets).
inline constexpr std::string_view kSidePlayer = "Player";
inline constexpr std::string_view kSideEnemy = "Enemy";

// True when an attack of `side` hurts a body tagged `tag`: "Player" attacks hurt
// "Enemy" and "NPC"; "Enemy" attacks hurt "Player", "Ally", "Ally2" and "Ally3".
bool IsHostile(std::string_view side, std::string_view tag);

// True when an attack of `side` can give a body tagged `tag` an ailment or hook it:
// "Player" attacks reach "Enemy"; "Enemy" attacks reach "Player" and "Ally" (never
// "NPC", "Ally2" or "Ally3").
bool CanAfflict(std::string_view side, std::string_view tag);

// Indexes every character's element table.
enum class Elementala { Normal = 0, Fire = 1, Ice = 2, Earth = 3, Lightning = 4 };
inline constexpr int kElementCount = 5;
constexpr std::array<eng::EnumEntry<Elementala>, 5> EnumEntries(Elementala) {
    return {{{"Normal", Elementala::Normal},
             {"Fire", Elementala::Fire},
             {"Ice", Elementala::Ice},
             {"Earth", Elementala::Earth},
             {"Lightning", Elementala::Lightning}}};
}

enum class AtkType { Physic = 0, Magic = 1 };
constexpr std::array<eng::EnumEntry<AtkType>, 2> EnumEntries(AtkType) {
    return {{{"Physic", AtkType::Physic}, {"Magic", AtkType::Magic}}};
}

// Which database array an item identifier refers to, wherever goods are listed.
enum class ItType { Usable = 0, Equipment = 1 };
constexpr std::array<eng::EnumEntry<ItType>, 2> EnumEntries(ItType) {
    return {{{"Usable", ItType::Usable}, {"Equipment", ItType::Equipment}}};
}

// Ailments by number, and buffs by number.
namespace ailment {
inline constexpr int kPoison = 0, kSilence = 1, kStun = 2, kWebbedUp = 3;
}
namespace buff {
inline constexpr int kBarrier = 1, kMagicBarrier = 2, kBrave = 3, kFaith = 4;
}

// One dialogue page of four text lines (dialogue, quest givers, character descriptions).
struct TextDialogue {
    std::string textLine1, textLine2, textLine3, textLine4;

    static void Reflect(eng::Reflector<TextDialogue>& r) { ENG_FIELDS(r, textLine1, textLine2, textLine3, textLine4); }
};

// Input names bound in content/input.json.
namespace input {
inline constexpr std::string_view kHorizontal = "Horizontal", kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X", kMouseY = "Mouse Y";
inline constexpr std::string_view kMouseX2 = "Mouse X2", kMouseY2 = "Mouse Y2";
inline constexpr std::string_view kScroll = "Mouse ScrollWheel";
inline constexpr std::string_view kFire1 = "Fire1", kFire2 = "Fire2", kFire3 = "Fire3", kFire4 = "Fire4";
inline constexpr std::string_view kJump = "Jump", kRide = "Ride";
inline constexpr std::string_view kCamX1 = "CamX1", kCamX2 = "CamX2", kCamY1 = "CamY1", kCamY2 = "CamY2";
}  // namespace input

// 32-bit statistics arithmetic that wraps as two's complement, with no undefined behaviour.
inline int WrapInt(long long v) { return static_cast<int>(static_cast<unsigned int>(static_cast<unsigned long long>(v))); }
inline int MulWrap(int a, int b) { return WrapInt(static_cast<long long>(a) * b); }
inline int AddWrap(int a, int b) { return WrapInt(static_cast<long long>(a) + b); }
inline int SubWrap(int a, int b) { return WrapInt(static_cast<long long>(a) - b); }
// Division truncated toward zero; the one overflowing case (minimum / -1) wraps, and a
// zero divisor gives 0.
inline int DivWrap(int a, int b) { return b == 0 ? 0 : WrapInt(static_cast<long long>(a) / b); }

}  // namespace game

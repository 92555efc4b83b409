#pragma once
// The item database: every usable item and every piece of equipment, defined once as
// two arrays of records on one database object. An item identifier is a position in
// `usableItem`, an equipment identifier a position in `equipment`; record 0 of each is
// the empty record (0 in a bag means an empty slot).
//
// Lookups never index past an array: an identifier outside it reads record 0 (an empty
// database reads an all-zero, unusable record).
#include <array>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/combat/attack_trigger.h"

namespace eng {
class AnimationClip;
class Sprite;
class Texture;
}  // namespace eng

namespace game {

// Which slot a piece of equipment goes to.
enum class EqType { Weapon = 0, Armor = 1 };
constexpr std::array<eng::EnumEntry<EqType>, 2> EnumEntries(EqType) {
    return {{{"Weapon", EqType::Weapon}, {"Armor", EqType::Armor}}};
}

// Movement during a swing: the attack controller's rule.
using whileAtk = AttackTriggerC::whileAtk;

struct Usable {
    std::string itemName;
    eng::AssetRef<eng::Texture> icon;        // immediate-mode windows
    eng::AssetRef<eng::Sprite> iconSprite;   // retained-widget windows
    eng::Color spriteColor{1, 1, 1, 1};      // tint of iconSprite
    eng::TemplateRef model;                  // the item's 3D model (pickups, shops)
    std::string description;                 // one line
    int price = 10;                          // shop price
    int hpRecover = 0, mpRecover = 0;        // restored on use
    int atkPlus = 0, defPlus = 0, matkPlus = 0, mdefPlus = 0;  // permanent base increases on use
    bool unusable = false;                   // only sits in the bag (ingredients, quest goods)

    static void Reflect(eng::Reflector<Usable>& r);
};

struct Equip {
    std::string itemName;
    eng::AssetRef<eng::Texture> icon;
    eng::AssetRef<eng::Sprite> iconSprite;
    eng::Color spriteColor{1, 1, 1, 1};
    std::string description;
    int price = 10;
    eng::TemplateRef model;        // weapon model put into the hero's weapon holders
    bool assignAllWeapon = true;   // replace the model in every holder, not only the first
    bool assignAllArmor = true;    // kept with the record; nothing reads it
    int weaponType = 0;            // animation set number for state-machine heroes
    int attack = 5;                // added to the hero's weaponAtk while worn
    int defense = 0;               // added to addDef
    int magicAttack = 0;           // added to weaponMatk
    int magicDefense = 0;          // added to addMdef
    EqType EquipmentType = EqType::Weapon;
    eng::TemplateRef attackPrefab;  // what a swing spawns while this weapon is worn
    std::vector<eng::AssetRef<eng::AnimationClip>> attackCombo{3};  // combo clips in order
    // Movement clips while worn; an unset one leaves the current clip in place.
    eng::AssetRef<eng::AnimationClip> idleAnimation, runAnimation, rightAnimation, leftAnimation, backAnimation,
        jumpAnimation;
    whileAtk whileAttack = whileAtk::MeleeFwd;
    float attackSpeed = 0.18f;  // the attack controller's attackSpeed
    float attackDelay = 0.12f;  // the attack controller's atkDelay1
    float range = 2;            // the click-to-move controller's targetApproachDistance, metres

    static void Reflect(eng::Reflector<Equip>& r);
};

class ItemDataC : public eng::Component {
public:
    std::vector<Usable> usableItem = std::vector<Usable>(3);
    std::vector<Equip> equipment = std::vector<Equip>(3);

    // True when `id` names a record other than the empty one.
    bool IsUsable(int id) const { return id > 0 && size_t(id) < usableItem.size(); }
    bool IsEquipment(int id) const { return id > 0 && size_t(id) < equipment.size(); }
    // Record `id`; record 0 for an identifier outside the array.
    const Usable& UsableAt(int id) const;
    const Equip& EquipAt(int id) const;

    static void Reflect(eng::Reflector<ItemDataC>& r);

private:
    Usable noUsable_ = [] {
        Usable u;
        u.price = 0;
        u.unusable = true;
        return u;
    }();
    Equip noEquip_ = [] {
        Equip e;
        e.price = 0;
        e.attack = 0;
        return e;
    }();
};

}  // namespace game

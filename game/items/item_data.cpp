/*
 * Turns item and equipment identifiers into records and lists the record fields for reflection.
 * The lookups hand out references into the database object, so a reference must not be kept while
 * usableItem or equipment changes size.
 */
#include "game/items/item_data.h"

#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"

namespace game {

void Usable::Reflect(eng::Reflector<Usable>& r) {
    ENG_FIELDS(r, itemName, icon, iconSprite, spriteColor, model, description, price, hpRecover, mpRecover, atkPlus,
               defPlus, matkPlus, mdefPlus, unusable);
}

void Equip::Reflect(eng::Reflector<Equip>& r) {
    ENG_FIELDS(r, itemName, icon, iconSprite, spriteColor, description, price, model, assignAllWeapon, assignAllArmor,
               weaponType, attack, defense, magicAttack, magicDefense, EquipmentType, attackPrefab, attackCombo,
               idleAnimation, runAnimation, rightAnimation, leftAnimation, backAnimation, jumpAnimation, whileAttack,
               attackSpeed, attackDelay, range);
}

const Usable& ItemDataC::UsableAt(int id) const {
    if (IsUsable(id)) return usableItem[size_t(id)];
    // With three records, identifiers 7 and -1 both read record 0; the private zero-price record
    // is used when the array has no records.
    return usableItem.empty() ? noUsable_ : usableItem[0];
}

const Equip& ItemDataC::EquipAt(int id) const {
    if (IsEquipment(id)) return equipment[size_t(id)];
    return equipment.empty() ? noEquip_ : equipment[0];
}

void ItemDataC::Reflect(eng::Reflector<ItemDataC>& r) { ENG_FIELDS(r, usableItem, equipment); }

}  // namespace game

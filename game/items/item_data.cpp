#include "game/items/item_data.h"

#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"

namespace game {

void Usable::Reflect(eng::Reflector<Usable>& r) {
    r.Field("itemName", &Usable::itemName).Field("icon", &Usable::icon).Field("iconSprite", &Usable::iconSprite);
    r.Field("spriteColor", &Usable::spriteColor).Field("model", &Usable::model);
    r.Field("description", &Usable::description).Field("price", &Usable::price);
    r.Field("hpRecover", &Usable::hpRecover).Field("mpRecover", &Usable::mpRecover);
    r.Field("atkPlus", &Usable::atkPlus).Field("defPlus", &Usable::defPlus);
    r.Field("matkPlus", &Usable::matkPlus).Field("mdefPlus", &Usable::mdefPlus);
    r.Field("unusable", &Usable::unusable);
}

void Equip::Reflect(eng::Reflector<Equip>& r) {
    r.Field("itemName", &Equip::itemName).Field("icon", &Equip::icon).Field("iconSprite", &Equip::iconSprite);
    r.Field("spriteColor", &Equip::spriteColor).Field("description", &Equip::description);
    r.Field("price", &Equip::price).Field("model", &Equip::model);
    r.Field("assignAllWeapon", &Equip::assignAllWeapon).Field("assignAllArmor", &Equip::assignAllArmor);
    r.Field("weaponType", &Equip::weaponType).Field("attack", &Equip::attack).Field("defense", &Equip::defense);
    r.Field("magicAttack", &Equip::magicAttack).Field("magicDefense", &Equip::magicDefense);
    r.Field("EquipmentType", &Equip::EquipmentType).Field("attackPrefab", &Equip::attackPrefab);
    r.Field("attackCombo", &Equip::attackCombo);
    r.Field("idleAnimation", &Equip::idleAnimation).Field("runAnimation", &Equip::runAnimation);
    r.Field("rightAnimation", &Equip::rightAnimation).Field("leftAnimation", &Equip::leftAnimation);
    r.Field("backAnimation", &Equip::backAnimation).Field("jumpAnimation", &Equip::jumpAnimation);
    r.Field("whileAttack", &Equip::whileAttack).Field("attackSpeed", &Equip::attackSpeed);
    r.Field("attackDelay", &Equip::attackDelay).Field("range", &Equip::range);
}

const Usable& ItemDataC::UsableAt(int id) const {
    if (IsUsable(id)) return usableItem[size_t(id)];
    return usableItem.empty() ? noUsable_ : usableItem[0];
}

const Equip& ItemDataC::EquipAt(int id) const {
    if (IsEquipment(id)) return equipment[size_t(id)];
    return equipment.empty() ? noEquip_ : equipment[0];
}

void ItemDataC::Reflect(eng::Reflector<ItemDataC>& r) {
    r.Field("usableItem", &ItemDataC::usableItem).Field("equipment", &ItemDataC::equipment);
}

}  // namespace game

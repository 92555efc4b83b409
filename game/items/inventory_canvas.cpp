/*
 * Mirrors the hero's inventory onto canvas widgets and passes button presses back to it. Update
 * reads the bags, worn pieces and cash from InventoryC each frame and looks up names, icons and
 * descriptions in the item database. The panel keeps no copy of the bag, so a change made by a
 * button or by other code appears at the next Update.
 */
#include "game/items/inventory_canvas.h"

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"

namespace game {

namespace {

template <class Record>
void ShowIcon(const eng::Ref<eng::Image>& icon, const Record& r) {
    if (eng::Image* image = icon.get()) {
        image->sprite = r.iconSprite;
        image->color = r.spriteColor;
    }
}

// Writes only a changed text, so a steady panel allocates nothing.
void Show(const eng::Ref<eng::Text>& widget, const std::string& text) {
    if (eng::Text* t = widget.get(); t && t->text != text) t->text = text;
}

// A panel may have more widgets than the bag has slots; the surplus ones read 0, the same as an
// empty slot.
int At(const std::vector<int>& bag, size_t i) { return i < bag.size() ? bag[i] : 0; }

}  // namespace

InventoryC* InventoryUiCanvasC::Inventory() const {
    eng::GameObject* hero = player.get();
    return hero ? hero->GetComponent<InventoryC>() : nullptr;
}

void InventoryUiCanvasC::Start() {
    if (eng::GameObject* d = database.get()) db = d->GetComponent<ItemDataC>();
}

void InventoryUiCanvasC::Update() {
    InventoryC* inv = Inventory();
    if (!inv) return;
    // When Start found no database, the inventory's own is tried on each update until one turns
    // up.
    if (!db) db = inv->Database();
    const ItemDataC* data = db.get();
    if (!data) return;
    // The icon list sets the number of rows; the text lists may be shorter, hence the separate
    // size tests.
    for (size_t i = 0; i < itemIcons.size(); ++i) {
        const Usable& r = data->UsableAt(At(inv->itemSlot, i));
        ShowIcon(itemIcons[i], r);
        const int quantity = At(inv->itemQuantity, i);
        text_.assign(r.itemName).append("  : ");
        // A quantity of 0 leaves the text ending after the colon.
        if (quantity != 0) text_.append(std::to_string(quantity));
        if (i < itemNameText.size()) Show(itemNameText[i], text_);
        if (i < descriptionText.size()) Show(descriptionText[i], r.description);
    }
    ShowIcon(weaponIcons, data->EquipAt(inv->weaponEquip));
    ShowIcon(armorIcons, data->EquipAt(inv->armorEquip));
    text_ = std::to_string(inv->cash);
    Show(moneyText, text_);
    for (size_t i = 0; i < equipmentIcons.size(); ++i) {
        const Equip& r = data->EquipAt(At(inv->equipment, i));
        ShowIcon(equipmentIcons[i], r);
        if (i < equipmentNameText.size()) Show(equipmentNameText[i], r.itemName);
        if (i < equipmentdescriptionText.size()) Show(equipmentdescriptionText[i], r.description);
    }
}

// The slot is passed on unchecked because InventoryC::UseItem does its own range test.
void InventoryUiCanvasC::UseItem(int itemSlot) {
    if (InventoryC* inv = Inventory()) inv->UseItem(itemSlot);
}

void InventoryUiCanvasC::EquipItem(int itemSlot) {
    InventoryC* inv = Inventory();
    // The range test is needed here because the slot is indexed to find the identifier before
    // EquipItem runs.
    if (!inv || itemSlot < 0 || size_t(itemSlot) >= inv->equipment.size()) return;
    inv->EquipItem(inv->equipment[size_t(itemSlot)], itemSlot);
}

void InventoryUiCanvasC::UnEquip(int type) {
    InventoryC* inv = Inventory();
    if (!inv) return;
    // Type 0 takes off the weapon and 1 the armour; other values do nothing. The window's allow
    // flags are not consulted on this path.
    if (type == 0) inv->UnEquip(inv->weaponEquip);
    else if (type == 1) inv->UnEquip(inv->armorEquip);
}

void InventoryUiCanvasC::CloseMenu() {
    // Time is set to normal speed whatever it was before, and this works without a hero.
    world().time.timeScale = 1;
    gameObject().SetActive(false);
}

void InventoryUiCanvasC::Reflect(eng::Reflector<InventoryUiCanvasC>& r) {
    ENG_FIELDS(r, player, moneyText, itemIcons, itemNameText, descriptionText, equipmentIcons, equipmentNameText,
               equipmentdescriptionText, weaponIcons, armorIcons, database, db);
    ENG_METHODS(r, UseItem, EquipItem, UnEquip, CloseMenu);
}

}  // namespace game

#pragma once
// The retained-widget inventory panel: mirrors the hero's bags, worn pieces and cash
// every frame and forwards clicks to the hero's InventoryC. Rows are bound to buttons in
// scene data (UseItem(slot), EquipItem(slot), UnEquip(0 weapon / 1 armour), CloseMenu).
// Each widget array is walked by its own length; rows past the end of a bag show the
// empty record.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {

class InventoryC;
class ItemDataC;

class InventoryUiCanvasC : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;  // the hero (set by the interface set)
    eng::Ref<eng::Text> moneyText;
    std::vector<eng::Ref<eng::Image>> itemIcons{16};
    std::vector<eng::Ref<eng::Text>> itemNameText{16};
    std::vector<eng::Ref<eng::Text>> descriptionText{16};
    std::vector<eng::Ref<eng::Image>> equipmentIcons{16};
    std::vector<eng::Ref<eng::Text>> equipmentNameText{16};
    std::vector<eng::Ref<eng::Text>> equipmentdescriptionText{16};
    eng::Ref<eng::Image> weaponIcons, armorIcons;
    eng::Ref<eng::GameObject> database;  // carries ItemDataC; unset: the hero inventory's
    eng::Ref<ItemDataC> db;              // taken on the first frame

    void UseItem(int itemSlot);
    void EquipItem(int itemSlot);
    void UnEquip(int type);
    // Resumes the game and hides the panel.
    void CloseMenu();

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<InventoryUiCanvasC>& r);

private:
    InventoryC* Inventory() const;
    std::string text_;  // scratch: a row's caption before it is compared with the shown one
};

}  // namespace game

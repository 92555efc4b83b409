#pragma once
// What the hero carries: a bag of usable items with quantities, a bag of equipment, the
// worn weapon and armour, and the cash. Using an item heals and raises base statistics;
// equipping a weapon swaps the model in the hero's hands, the attack object, the combo
// and the movement clips; equipping an armour swaps the visible body (costume: armour 11
// to 20 shows c1 to c10, none shows nude). Shops, pickups, crafting, quests, events and
// the save store change what the hero owns only through these operations and arrays.
//
// The immediate-mode window (window 1: "Items" and "Equipment" pages) pauses the game
// while open. Identifiers that arrive from scene data (the bags, the worn pieces) are
// checked on the first frame; one outside the database becomes 0 with one log line.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace eng {
class GuiSkin;
class GuiStyle;
}  // namespace eng

namespace game {

struct Equip;
class HeroRecord;
class ItemDataC;
class StatusC;

class InventoryC : public eng::Component {
public:
    bool menu = false;       // the window is open
    bool itemMenu = true;    // showing the item page
    bool equipMenu = false;  // showing the equipment page
    std::vector<int> itemSlot = std::vector<int>(15, 0);      // item identifiers, 0 = empty
    std::vector<int> itemQuantity = std::vector<int>(15, 0);  // parallel to itemSlot
    std::vector<int> equipment = std::vector<int>(12, 0);     // equipment identifiers, 0 = empty
    int weaponEquip = 0;                 // 0 = bare hands
    bool allowWeaponUnequip = false;     // the window may take the weapon off
    int armorEquip = 0;                  // 0 = none
    bool allowArmorUnequip = true;       // the window may take the armour off
    std::vector<eng::Ref<eng::GameObject>> weapon{1};  // holders in the hero's hands whose models are swapped
    eng::Ref<eng::GameObject> player;    // the hero; this object when unset
    eng::Ref<eng::GameObject> database;  // carries ItemDataC
    eng::TemplateRef fistPrefab;         // attack object without a weapon
    eng::Ref<eng::GameObject> nude;      // body shown without armour
    eng::Ref<eng::GameObject> c1, c2, c3, c4, c5, c6, c7, c8, c9, c10;  // bodies of armour 11 to 20
    int cash = 500;
    eng::AssetRef<eng::GuiSkin> skin;
    eng::Rect windowRect{360, 140, 480, 550};
    eng::Rect originalRect;              // where a window dragged off screen returns (taken on the first frame)
    int itemPageMultiply = 5;            // rows per item page
    int equipmentPageMultiply = 4;       // rows per equipment page
    int page = 0;                        // first bag slot shown
    eng::AssetRef<eng::GuiStyle> itemNameText, itemDescriptionText, itemQuantityText;
    bool useLegacyUi = false;            // "i", Return or keypad Enter toggle the window

    // Puts `quan` of item `id` on the first slot holding it or the first empty slot,
    // whichever comes first; quantities stop at the largest int. True when the bag is
    // full ("Full" in the log) and nothing was added. An identifier or quantity of 0 or
    // less, or an identifier outside the database, changes nothing and gives false.
    bool AddItem(int id, int quan);
    // Puts piece `id` into the first empty slot; true when full ("Full"). 0 or an
    // identifier outside the database changes nothing and gives false.
    bool AddEquipment(int id);
    // Adds `amount` to cash, stopping at the largest int.
    void AddCash(int amount);
    // Takes `amount` of item `id`; false when it is not in the bag. Taking more than is
    // held empties the slot and still gives true. The bag is packed after emptying.
    bool RemoveItem(int id, int amount);
    // Takes one piece `id`; false when absent.
    bool RemoveEquipment(int id);
    // Type 0: at least `qty` of item `id`; type 1: piece `id` is in the bag; else false.
    bool CheckItem(int id, int type, int qty) const;
    // First slot holding `id` (0 finds the first empty one); bag length + 50 with
    // "No Item" in the log when absent.
    int FindItemSlot(int id) const;
    int FindEquipmentSlot(int id) const;
    // Uses one unit of bag slot `slot` (nothing for an unusable item or a slot beyond the bag).
    void UseItem(int slot);
    // Wears `id`, taking it from equipment slot `slot` (a slot beyond the bag takes
    // nothing); the piece worn before goes back into the bag. With a full bag and
    // nothing taken from it, a worn piece has nowhere to go: "Full", nothing changes.
    void EquipItem(int id, int slot);
    // Takes off the worn weapon (id = weaponEquip) or armour (id = armorEquip) into the
    // bag; another id counts as a weapon when its record has a model. 0 does nothing; a
    // full bag keeps it on.
    void UnEquip(int id);
    // Hides every weapon holder up to the first missing one.
    void RemoveWeaponMesh();
    // Recomputes the hero's equipment bonuses from the worn pieces.
    void SetEquipmentStatus();
    // Pack a bag: non-empty slots to the front in their order, empties at the end.
    void AutoSortItem();
    void AutoSortEquipment();
    // Hands weapon `id`'s clips and timings to the attack and movement controllers.
    void AssignWeaponAnimation(int id);
    void OnOffMenu();
    void ResetPosition();
    // Replaces identifiers outside the database with 0 (quantity 0), one log line each.
    void CheckIdentifiers();
    // The hero record's rows of the inventory: "Cash", "Item" + i, "ItemQty" + i,
    // "Equipm" + i, "WeaEquip", "ArmoEquip", in the slot and the snapshot forms. Read
    // back, the identifiers are checked, the saved weapon is equipped again (or the
    // holders emptied), and the costume and bonuses follow the worn pieces.
    static void AddRecordRows(HeroRecord& record);

    ItemDataC* Database() const;
    // The equipment bag has an empty slot.
    bool HasFreeEquipmentSlot() const;

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Reflect(eng::Reflector<InventoryC>& r);

private:
    eng::GameObject& Hero();
    StatusC* HeroStatus();
    eng::Ref<eng::GameObject>& Costume(int k);  // k = 1 .. 10
    // armour 0: nude shown, costumes hidden; 11 .. 20: that costume only; others: nothing.
    void ApplyCostume(int armorId);
    void SwapWeaponModel(const Equip& r);
    void ItemPage();
    void EquipmentPage();
    void PageButtons(int multiply);
    void CloseButton();

    // After the record was read into the arrays.
    void Reload();

    MenuPause pause_;
    std::string text_;  // scratch for captions drawn each pass
};

}  // namespace game

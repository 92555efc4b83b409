#pragma once
// A shop: goods on sale, bought with the hero's cash and sold back for half their
// price. ShopC draws its windows in immediate mode and is opened with "e" (or its
// button) while the hero stands in its trigger volume; the game is paused while it is
// open (never over another pause). Usable items are bought in any quantity, equipment
// one piece at a time; the worn weapon and armour cannot be sold.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace eng {
class Collider;
class GuiSkin;
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class InventoryC;
class ItemDataC;

class ShopC : public eng::Component {
public:
    std::vector<int> itemShopSlot = std::vector<int>(10, 0);       // usable items on sale; 0 = empty
    std::vector<int> equipmentShopSlot = std::vector<int>(10, 0);  // equipment on sale; 0 = empty
    eng::AssetRef<eng::Texture> button;  // the on-screen button that opens the shop
    eng::Ref<eng::GameObject> database;  // carries ItemDataC
    eng::Ref<eng::GameObject> player;    // the hero inside the volume
    bool menu = false;
    bool shopMain = false;                // the Buy / Sell page
    bool shopItem = false, shopEquip = false;   // buy windows
    bool itemInven = false, equipInven = false;  // sell windows
    bool buywindow = false, sellwindow = false;  // confirmation boxes
    bool buyerror = false;
    std::string buyErrorLog = "Not Enough Cash";
    bool enter = false;  // the hero is inside
    int select = 0;      // chosen row: goods index or bag slot
    int num = 1;         // quantity in the confirmation box
    std::string text = "1";
    eng::AssetRef<eng::GuiSkin> skin1;
    eng::Rect windowRect{360, 140, 480, 550};
    eng::Rect originalRect;
    eng::Ref<ItemDataC> dataItem;  // taken from database on the first frame
    int cash = 0;                  // the hero's cash, for display
    int pageMultiply = 5;
    int page = 0;
    eng::AssetRef<eng::GuiStyle> itemNameText, itemDescriptionText, itemQuantityText, textStyle;

    // Buys `quan` of `id` for the total `price` (`slot` is not used): "Not Enough Cash"
    // or "Inventory Full" in the error box, and nothing changes.
    void ShopBuy(int id, int slot, int price, int quan);
    // Sells `quan` from bag slot `slot` at the unit payment `price` (`id` is not used);
    // at most what the slot holds.
    void ShopSell(int id, int slot, int price, int quan);
    void OnOffMenu();
    // Opens the shop on its main page while the hero is inside.
    void Activate();
    void ResetPosition();
    void BuyItemWindow(int windowID);
    void BuyEquipmentWindow(int windowID);
    void SellItemtWindow(int windowID);
    void SellEquipmenttWindow(int windowID);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

    static void Reflect(eng::Reflector<ShopC>& r);

private:
    InventoryC* Inventory() const;
    void MainPage();
    void Tabs(bool buying);
    // One page of rows: `ids` names the records, `equipment` which array; `prices`
    // shows the unit price; `quantities` the held counts.
    void Rows(const std::vector<int>& ids, bool equipment, int rows, bool prices, const std::vector<int>* quantities,
              bool sell);
    void PageButtons(int count, int step);
    void BuyBox();
    void SellBox();
    void ErrorBox();
    void QuantityField();
    void Fail(const char* why);
    int UnitPrice(int id, bool equipment) const;

    MenuPause pause_;
    int sellId_ = 0;    // what the chosen bag slot held when the sell box opened
    std::string label_;  // scratch for captions drawn each pass
};

}  // namespace game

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
#include "game/core/types.h"
#include "game/items/station.h"
#include "game/items/trade_sounds.h"

namespace eng {
class GuiSkin;
class GuiStyle;
class Image;
class InputField;
class Text;
class Texture;
}  // namespace eng

namespace game {

class InventoryC;
class ItemDataC;

class ShopC : public HeroStation<ShopC> {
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
    TradeSounds sounds;  // a purchase or sale, and a refusal

    // Buys `quan` of `id` for the total `price` (`slot` is not used): "Not Enough Cash"
    // or "Inventory Full" in the error box, and nothing changes.
    void ShopBuy(int id, int slot, int price, int quan);
    // Sells `quan` from bag slot `slot` at the unit payment `price` (`id` is not used);
    // at most what the slot holds.
    void ShopSell(int id, int slot, int price, int quan);
    void OnOffMenu();
    // Opens the shop on its main page while the hero is inside.
    void Activate();
    // E inside the volume: the main page opens, or the shop closes.
    void Use();
    void ResetPosition();
    void BuyItemWindow(int windowID);
    void BuyEquipmentWindow(int windowID);
    void SellItemtWindow(int windowID);
    void SellEquipmenttWindow(int windowID);

    void Start() override;
    void OnGUI() override;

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

// One entry of the panel shop's goods.
struct ShopBuyInfo {
    int itemId = 0;  // below 1: an empty entry
    ItType itemType = ItType::Usable;
    static void Reflect(eng::Reflector<ShopBuyInfo>& r);
};

// One visible row of the panel shop.
struct ShopButton {
    eng::Ref<eng::Image> itemIcons;
    eng::Ref<eng::Text> itemNameText, priceText, descriptionText;
    static void Reflect(eng::Reflector<ShopButton>& r);
};

// A buy or sell confirmation of the panel shop.
struct ConfirmationUI {
    eng::Ref<eng::GameObject> basePanel;
    eng::Ref<eng::Text> priceText;
    eng::Ref<eng::InputField> inputField;  // the quantity
    static void Reflect(eng::Reflector<ConfirmationUI>& r);
};

// The retained-widget shop: modes 0 buy, 1 sell items, 2 sell equipment; rows, pages,
// a confirmation with a quantity (arrow keys step it) and an error panel. Buttons are
// wired to its operations in scene data. The buy quantity wraps within 1 to 99; equipment
// is one piece; selling pays (quantity × price) / 2.
class ShopCanvasC : public eng::Component {
public:
    std::vector<ShopBuyInfo> shopSlot;
    std::vector<ShopButton> shupUi;
    eng::Ref<eng::GameObject> menuPanel, shopPanel, buyErrorPanel;
    eng::Ref<eng::Text> cashText, buyErrorText, pageText;
    int maxPage = 1, page = 0, cPage = 0;
    eng::Ref<eng::GameObject> tooltip;
    eng::Ref<eng::Image> tooltipIcon;
    eng::Ref<eng::Text> tooltipName, tooltipText1, tooltipText2, tooltipText3;
    ConfirmationUI buyConfirmation, sellConfirmation;
    eng::Ref<ItemDataC> database;
    int mode = 0;  // 0 buy, 1 sell items, 2 sell equipment
    eng::Ref<eng::GameObject> player;
    int pickupSlot = 0;  // the chosen goods entry or bag slot
    int pickupQuan = 1;
    TradeSounds sounds;  // a purchase or sale, and a refusal

    void OpenShop();
    void CloseMenu();
    void SwitchMode(int m);
    void ButtonClick(int slot);
    void ShopBuy();
    void ShopSell();
    void QuantityPlus(int val);
    void QuantitySubtract(int val);
    void QuantityInput(std::string val);
    void NextPage();
    void PreviousPage();
    void ShowTooltip(int slot);
    void HideTooltip();
    void SetMaxPage();
    void UpdateUi();

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<ShopCanvasC>& r);

private:
    InventoryC* Inventory();
    size_t ListLength();
    bool Confirming() const;
    // The quantity kept in its range for the mode, then shown with its price.
    void SetQuantity(int q);
    int Price() const;  // unit price of the chosen goods or bag piece
    void ShowCash();
    void Error(const char* why);

    MenuPause pause_;
    bool open_ = false;
    int sellId_ = 0;  // what the chosen bag slot held when its confirmation opened
    std::string text_;
};

}  // namespace game

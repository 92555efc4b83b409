/*
 * Trades goods for cash through two front ends that share the small helpers here. ShopC draws
 * immediate-mode windows in OnGUI: boolean flags pick the main page, a goods list, a quantity box
 * or an error box, and a click in a list leads through BuyBox or SellBox to ShopBuy or ShopSell.
 * ShopCanvasC fills retained widgets when its methods are called; mode 0 buys, 1 sells items and 2
 * sells equipment. Its order of calls is SwitchMode, ButtonClick, the quantity methods, then
 * ShopBuy or ShopSell. Both look goods up in ItemDataC and change the hero's InventoryC.
 */
#include "game/items/shop.h"

#include <algorithm>
#include <climits>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/core/hero.h"
#include "game/core/types.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"

namespace game {

namespace {

constexpr int kWindowId = 2;
constexpr const char* kPageCaptions[3] = {"1", "2", "3"};

// A position outside the list reads 0, the same value as an empty slot, so callers need one test
// for both cases.
int At(const std::vector<int>& v, int i) { return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : 0; }

// quantity × price without passing the largest int (a price no cash reaches).
int Total(int quantity, int price) {
    // Widened before multiplying because int overflow is undefined: 30,000,000 × 99 is
    // 2,970,000,000, above INT_MAX, and comes back as INT_MAX.
    const long long total = static_cast<long long>(quantity) * price;
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

}  // namespace

InventoryC* ShopC::Inventory() const {
    eng::GameObject* hero = player.get();
    return hero ? hero->GetComponent<InventoryC>() : nullptr;
}

// The full shop price of one piece, which SellBox halves. An unknown identifier gets the price of
// record 0, and without a database the price is 0.
int ShopC::UnitPrice(int id, bool equipment) const {
    const ItemDataC* db = dataItem.get();
    if (!db) return 0;
    return equipment ? db->EquipAt(id).price : db->UsableAt(id).price;
}

void ShopC::Start() {
    if (eng::GameObject* o = database.get()) dataItem = o->GetComponent<ItemDataC>();
    // Kept as the place ResetPosition returns to once the window has been dragged off screen.
    originalRect = windowRect;
}

void ShopC::Use() {
    // Set first because OnOffMenu clears the other page flags but leaves this one alone; without
    // it a freshly opened shop would have no page to draw. OnOffMenu is a toggle, so calling Use
    // on an open shop closes it.
    shopMain = true;
    OnOffMenu();
}

void ShopC::Activate() {
    if (enter) Use();
}

void ShopC::OnOffMenu() {
    page = 0;
    if (menu) {
        pause_.Close(world(), menu);
        return;
    }
    if (!pause_.Open(world(), menu)) return;
    // Drops any list or box left over from the last visit, so the shop opens on its main page.
    shopItem = shopEquip = itemInven = equipInven = sellwindow = buywindow = buyerror = false;
    ResetPosition();
}

void ShopC::ResetPosition() { ResetLostWindow(windowRect, originalRect); }

// ---- buying and selling ---------------------------------------------------------------------

void ShopC::Fail(const char* why) {
    buyErrorLog = why;
    buyerror = true;
    if (player) sounds.Refused(*player);
}

// `price` is the total for all `quan` pieces, unlike in ShopSell. Cash is checked before the bag
// is tried and taken only after the bag accepts, so a refused purchase costs nothing. The flag
// shopItem, not an argument, decides which bag receives the goods.
void ShopC::ShopBuy(int id, int slot, int price, int quan) {
    InventoryC* inv = Inventory();
    if (!inv) return;
    if (inv->cash < price) {
        world().log.Info(std::to_string(price));
        Fail("Not Enough Cash");
        return;
    }
    const bool full = shopItem ? inv->AddItem(id, quan) : inv->AddEquipment(id);
    if (full) {
        Fail("Inventory Full");
        return;
    }
    inv->cash -= price;
    sounds.Done(inv->gameObject());
}

// `price` is for one piece here. The count of an item is cut to what the slot holds: asking for 5
// from a slot of 3 sells 3 and pays 3 × price. Equipment has no quantity, so one slot is one
// piece.
void ShopC::ShopSell(int id, int slot, int price, int quan) {
    InventoryC* inv = Inventory();
    if (!inv) return;
    if (itemInven) {
        // At gives 0 for a negative or too large slot, so getting past this line makes the
        // indexing below valid in both arrays.
        if (At(inv->itemSlot, slot) == 0 || size_t(slot) >= inv->itemQuantity.size()) return;
        int& held = inv->itemQuantity[size_t(slot)];
        quan = std::min(quan, held);
        held -= quan;
        if (held < 1) {
            // Slot and quantity are both zeroed before the sort, because `held` refers into the
            // array that the sort may rearrange.
            inv->itemSlot[size_t(slot)] = 0;
            held = 0;
            inv->AutoSortItem();
        }
    } else {
        if (At(inv->equipment, slot) == 0) return;
        inv->equipment[size_t(slot)] = 0;
        inv->AutoSortEquipment();
        quan = 1;
    }
    inv->AddCash(Total(price, quan));
    sounds.Done(inv->gameObject());
}

// ---- interface ------------------------------------------------------------------------------

void ShopC::OnGUI() {
    namespace gui = eng::gui;
    if (!menu && !enter) return;
    gui::Navigable(menu);
    // Put back on both exits below, so the shop's skin does not carry over into whatever is drawn
    // next.
    const eng::GuiSkin& previous = gui::skin();
    if (skin1) gui::SetSkin(skin1.get());
    const eng::Vec2 screen = gui::ScreenSize();
    const float w = screen.x, h = screen.y;
    if (!menu) {
        const eng::Rect r{w / 2 - 130, h - 180, 260, 80};
        if (button ? gui::Button(r, button.get()) : gui::Button(r, "Shop")) {
            shopMain = true;
            OnOffMenu();
        }
        gui::SetSkin(&previous);
        return;
    }
    if (InventoryC* inv = Inventory()) cash = inv->cash;
    if (shopMain) MainPage();
    // Read after MainPage, so pressing Buy or Sell there brings up the list in the same pass.
    const bool buying = shopItem || shopEquip, selling = itemInven || equipInven;
    // The list gives way to the buy box and, after a refusal, to the error box. OK clears buyerror
    // and the list returns on the same page.
    if (buying && !buywindow && !buyerror) {
        windowRect = gui::Window(kWindowId, windowRect, [this](int id) {
            if (shopItem) BuyItemWindow(id);
            else BuyEquipmentWindow(id);
        }, "Shop");
        // `menu` is tested again from here on because an X button handled earlier in this pass can
        // have closed the shop.
        if (menu) Tabs(true);
    } else if (selling && !sellwindow) {
        windowRect = gui::Window(kWindowId, windowRect, [this](int id) {
            if (itemInven) SellItemtWindow(id);
            else SellEquipmenttWindow(id);
        }, "Shop");
        if (menu) Tabs(false);
    }
    if (menu && buywindow) BuyBox();
    if (menu && sellwindow) SellBox();
    if (menu && buyerror) ErrorBox();
    gui::SetSkin(&previous);
}

void ShopC::MainPage() {
    namespace gui = eng::gui;
    const float w = gui::ScreenSize().x;
    gui::Box({w / 2 - 200, 180, 400, 240}, "");
    if (gui::Button({w / 2 - 160, 270, 150, 80}, "Buy")) {
        shopMain = false;
        shopItem = true;
    }
    if (gui::Button({w / 2 + 30, 270, 150, 80}, "Sell")) {
        itemInven = true;
        shopMain = false;
    }
    if (gui::Button({w / 2 + 105, 190, 60, 60}, "X")) OnOffMenu();
}

void ShopC::Tabs(bool buying) {
    namespace gui = eng::gui;
    const float x = windowRect.x, y = windowRect.y;
    const bool toItems = gui::Button({x - 50, y + 105, 50, 100}, "Item");
    const bool toEquip = gui::Button({x - 50, y + 225, 50, 100}, "Equip");
    // With neither tab pressed the assignments below would clear both flags, and the list would
    // vanish.
    if (!toItems && !toEquip) return;
    (buying ? shopItem : itemInven) = toItems;
    (buying ? shopEquip : equipInven) = toEquip;
    // Both are positions in the list just left and mean nothing in the other one.
    select = 0;
    page = 0;
}

// Draws up to `rows` entries of `ids` from `page` on. `page` is the position of the first entry,
// not a page number: with page 10 and 12 entries, rows 0 and 1 show entries 10 and 11 and the loop
// stops. The caller decides whether prices and quantities appear and whether a click buys or
// sells.
void ShopC::Rows(const std::vector<int>& ids, bool equipment, int rows, bool prices,
                 const std::vector<int>* quantities, bool sell) {
    namespace gui = eng::gui;
    if (gui::Button({390, 8, 70, 70}, "X")) {
        OnOffMenu();
        return;
    }
    const ItemDataC* db = dataItem.get();
    for (int k = 0; k < rows && db; ++k) {
        const int index = page + k;
        if (index < 0 || size_t(index) >= ids.size()) break;
        const int id = ids[size_t(index)];
        const float y = 30 + 90 * float(k);
        const eng::Asset* icon = equipment ? db->EquipAt(id).icon.get() : db->UsableAt(id).icon.get();
        // An empty row can be clicked too: its box flag is set, but BuyBox or SellBox then reads
        // identifier 0 and clears it again.
        if (gui::Button({30, y, 75, 75}, icon)) {
            select = index;
            num = 1;
            text = "1";
            if (sell) {
                // Remembered so SellBox can tell when different goods have moved into this
                // position.
                sellId_ = id;
                sellwindow = true;
            } else {
                buywindow = true;
            }
        }
        gui::Label({125, y + 10, 320, 75}, equipment ? db->EquipAt(id).itemName : db->UsableAt(id).itemName, itemNameText);
        gui::Label({125, y + 35, 320, 75}, equipment ? db->EquipAt(id).description : db->UsableAt(id).description,
                   itemDescriptionText);
        if (prices && id != 0) {
            // Level with the name: lower down it would sit on a long description.
            label_.assign("$ : ").append(std::to_string(UnitPrice(id, equipment)));
            gui::Label({310, y + 8, 140, 40}, label_, textStyle);
        }
        if (quantities && At(*quantities, index) > 0) {
            label_ = std::to_string(At(*quantities, index));
            gui::Label({88, y + 58, 40, 30}, label_, itemQuantityText);
        }
    }
    label_.assign("$ ").append(std::to_string(cash));
    gui::Label({20, 505, 150, 50}, label_, itemDescriptionText);
}

// Button p jumps to entry p × step, so the step has to match the number of rows drawn. The sale of
// equipment draws 4 rows and passes 4, which puts its three pages at entries 0, 4 and 8.
void ShopC::PageButtons(int count, int step) {
    for (int p = 0; p < count; ++p)
        if (eng::gui::Button({220 + 70 * float(p), 485, 50, 52}, kPageCaptions[p])) page = p * step;
}

void ShopC::BuyItemWindow(int) {
    Rows(itemShopSlot, false, 5, true, nullptr, false);
    PageButtons(2, pageMultiply);
    eng::gui::DragWindow();
}

void ShopC::BuyEquipmentWindow(int) {
    Rows(equipmentShopSlot, true, 5, true, nullptr, false);
    PageButtons(2, pageMultiply);
    eng::gui::DragWindow();
}

void ShopC::SellItemtWindow(int) {
    InventoryC* inv = Inventory();
    if (!inv) return;
    Rows(inv->itemSlot, false, 5, false, &inv->itemQuantity, true);
    PageButtons(3, pageMultiply);
    eng::gui::DragWindow();
}

void ShopC::SellEquipmenttWindow(int) {
    InventoryC* inv = Inventory();
    if (!inv) return;
    Rows(inv->equipment, true, 4, false, nullptr, true);
    PageButtons(3, 4);
    eng::gui::DragWindow();
}

void ShopC::QuantityField() {
    namespace gui = eng::gui;
    const float w = gui::ScreenSize().x;
    gui::Label({w / 2 - 65, 250, 60, 20}, "Quantity");
    if (gui::TextField({w / 2 + 5, 250, 50, 20}, text, 2)) {
        // An empty field counts as 0, which the Buy and Sell buttons ignore, leaving the box open.
        // Other text that is not all digits keeps the last number: 12 followed by 1x leaves num at
        // 12.
        if (text.empty()) {
            num = 0;
        } else if (std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            num = std::stoi(text);
        }
    }
}

void ShopC::BuyBox() {
    namespace gui = eng::gui;
    const int id = At(shopItem ? itemShopSlot : equipmentShopSlot, select);
    // Covers an empty entry and a position outside the list, since both read 0.
    if (id == 0) {
        buywindow = false;
        return;
    }
    const float w = gui::ScreenSize().x;
    const int price = UnitPrice(id, !shopItem);
    label_.assign("Price ").append(std::to_string(price));
    gui::Box({w / 2 - 140, 230, 280, 120}, label_);
    if (shopItem) QuantityField();  // equipment is bought one piece at a time
    if (gui::Button({w / 2 - 100, 285, 80, 30}, "Buy")) {
        if (!shopItem) {
            ShopBuy(id, 0, price, 1);
            buywindow = false;
        } else if (num >= 1) {
            // ShopBuy expects the price of the whole lot: 3 pieces at 40 are passed as 120.
            ShopBuy(id, 0, Total(num, price), num);
            buywindow = false;
        }
    }
    if (gui::Button({w / 2 + 35, 285, 80, 30}, "Cancel")) buywindow = false;
}

void ShopC::SellBox() {
    namespace gui = eng::gui;
    InventoryC* inv = Inventory();
    const int id = inv ? At(itemInven ? inv->itemSlot : inv->equipment, select) : 0;
    if (id == 0 || id != sellId_) {  // emptied, or another piece moved up into the slot
        sellwindow = false;
        return;
    }
    const float w = gui::ScreenSize().x;
    // Halved per piece and rounded down before the quantity is applied: a price of 15 pays 7, so
    // three pieces bring 21. ShopCanvasC halves the total instead, and the same sale brings 22
    // there.
    const int price = UnitPrice(id, !itemInven) / 2;
    label_.assign("Price ").append(std::to_string(price));
    gui::Box({w / 2 - 140, 230, 280, 120}, label_);
    if (itemInven) QuantityField();
    if (gui::Button({w / 2 - 100, 285, 80, 30}, "Sell")) {
        if (!itemInven) {
            ShopSell(0, select, price, 1);
            sellwindow = false;
        } else if (num >= 1) {
            ShopSell(0, select, price, num);
            sellwindow = false;
        }
    }
    if (gui::Button({w / 2 + 35, 285, 80, 30}, "Cancel")) sellwindow = false;
}

void ShopC::ErrorBox() {
    namespace gui = eng::gui;
    const float w = gui::ScreenSize().x;
    gui::Box({w / 2 - 140, 230, 280, 120}, buyErrorLog);
    if (gui::Button({w / 2 - 40, 285, 80, 30}, "OK")) buyerror = false;
}

void ShopC::Reflect(eng::Reflector<ShopC>& r) {
    ENG_FIELDS(r, itemShopSlot, equipmentShopSlot, button, database, player, menu, shopMain, shopItem, shopEquip,
               itemInven, equipInven, buywindow, sellwindow, buyerror, buyErrorLog, enter, select, num, text, skin1,
               windowRect, originalRect, dataItem, cash, pageMultiply, page, itemNameText, itemDescriptionText,
               itemQuantityText, textStyle, sounds);
    ENG_METHODS(r, OnOffMenu, Activate, ResetPosition);
}

}  // namespace game

// ---- the panel shop -----------------------------------------------------------------------------

namespace game {

namespace {

constexpr int kMaxBuy = 99;

void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}

// Writes only when the text differs, so refreshing an unchanged row leaves its widget untouched.
void SetText(const eng::Ref<eng::Text>& t, const std::string& text) {
    if (eng::Text* w = t.get(); w && w->text != text) w->text = text;
}

bool Shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

}  // namespace

void ShopBuyInfo::Reflect(eng::Reflector<ShopBuyInfo>& r) { ENG_FIELDS(r, itemId, itemType); }
void ShopButton::Reflect(eng::Reflector<ShopButton>& r) {
    ENG_FIELDS(r, itemIcons, itemNameText, priceText, descriptionText);
}
void ConfirmationUI::Reflect(eng::Reflector<ConfirmationUI>& r) { ENG_FIELDS(r, basePanel, priceText, inputField); }

// Searches for the hero only while `player` is unset; Start and SwitchMode search afresh each
// time.
InventoryC* ShopCanvasC::Inventory() {
    if (!player) player = FindHero(world());
    return player ? player->GetComponent<InventoryC>() : nullptr;
}

void ShopCanvasC::Start() {
    player = FindHero(world());
    SetMaxPage();
    UpdateUi();
}

// While a confirmation panel is up, up and down change the quantity by 10 and right and left by 1.
// Afterwards a visible tooltip is moved to the pointer, keeping its own z.
void ShopCanvasC::Update() {
    if (Confirming()) {
        const eng::Input& in = world().Get<eng::Input>();
        if (in.GetKeyDown("up")) QuantityPlus(10);
        if (in.GetKeyDown("right")) QuantityPlus(1);
        if (in.GetKeyDown("down")) QuantitySubtract(10);
        if (in.GetKeyDown("left")) QuantitySubtract(1);
    }
    eng::GameObject* tip = tooltip.get();
    if (!tip || !tip->activeInHierarchy()) return;
    const eng::Vec3 pointer = world().Get<eng::Input>().mousePosition();
    tip->transform().SetPosition({pointer.x, pointer.y, tip->transform().position().z});
}

void ShopCanvasC::OpenShop() {
    // A refused opening returns before the cursor and the panel are touched.
    if (!pause_.Open(world(), open_)) return;
    eng::Input& in = world().Get<eng::Input>();
    in.SetCursorLocked(false);
    in.SetCursorVisible(true);
    Show(menuPanel, true);
}

void ShopCanvasC::CloseMenu() { pause_.Close(world(), open_); }

void ShopCanvasC::ShowCash() {
    if (InventoryC* inv = Inventory()) SetText(cashText, "$ : " + std::to_string(inv->cash));
}

void ShopCanvasC::SwitchMode(int m) {
    player = FindHero(world());
    mode = m;
    // Must come before UpdateUi: it resets cPage, from which UpdateUi counts its rows. It also
    // reads `mode`, so the new mode has to be stored first.
    SetMaxPage();
    UpdateUi();
    SetText(pageText, "1");
    ShowCash();
}

// Selling counts bag slots, empty ones included, so the number of pages does not depend on how
// full the bags are.
size_t ShopCanvasC::ListLength() {
    InventoryC* inv = Inventory();
    if (mode == 0) return shopSlot.size();
    if (!inv) return 0;
    return mode == 1 ? inv->itemSlot.size() : inv->equipment.size();
}

void ShopCanvasC::SetMaxPage() {
    page = 0;
    cPage = 0;
    // At least one row keeps the division below from dividing by zero. The sum rounds up: 16
    // entries on 5 rows give (16 + 4) / 5 = 4 pages, and an empty list still has one page.
    const size_t rows = std::max<size_t>(1, shupUi.size());
    maxPage = std::max(1, int((ListLength() + rows - 1) / rows));
    world().log.Info("Shop pages: " + std::to_string(maxPage));
}

// Row i shows entry cPage + i of the list that `mode` selects. At most one of `item` and `piece`
// is set; when neither is, the icon and captions are cleared so that goods from another page or
// mode do not stay visible. Without a database the rows keep what they showed.
void ShopCanvasC::UpdateUi() {
    const ItemDataC* db = database.get();
    InventoryC* inv = Inventory();
    if (!db) return;
    for (size_t i = 0; i < shupUi.size(); ++i) {
        const ShopButton& row = shupUi[i];
        const int j = cPage + int(i);
        const Usable* item = nullptr;
        const Equip* piece = nullptr;
        int quantity = 0;
        if (mode == 0 && size_t(j) < shopSlot.size() && shopSlot[size_t(j)].itemId >= 1) {
            const ShopBuyInfo& goods = shopSlot[size_t(j)];
            if (goods.itemType == ItType::Usable) item = &db->UsableAt(goods.itemId);
            else piece = &db->EquipAt(goods.itemId);
        } else if (mode == 1 && inv && At(inv->itemSlot, j) != 0) {
            item = &db->UsableAt(At(inv->itemSlot, j));
            quantity = At(inv->itemQuantity, j);
        } else if (mode == 2 && inv && At(inv->equipment, j) != 0) {
            piece = &db->EquipAt(At(inv->equipment, j));
        }
        const int price = item ? item->price : piece ? piece->price : 0;
        if (eng::Image* icon = row.itemIcons.get()) {
            icon->sprite = item ? item->iconSprite : piece ? piece->iconSprite : eng::AssetRef<eng::Sprite>();
            icon->color = item ? item->spriteColor : piece ? piece->spriteColor : eng::Color{1, 1, 1, 1};
        }
        if (!item && !piece) {
            SetText(row.itemNameText, "");
            SetText(row.descriptionText, "");
            SetText(row.priceText, "");
            continue;
        }
        text_ = item ? item->itemName : piece->itemName;
        if (mode == 1) text_.append(" x ").append(std::to_string(quantity));
        SetText(row.itemNameText, text_);
        SetText(row.descriptionText, item ? item->description : piece->description);
        // Buying shows the full unit price, selling half of it: 15 appears as 7.
        SetText(row.priceText, ": " + std::to_string(mode == 0 ? price : price / 2));
    }
}

void ShopCanvasC::NextPage() {
    if (page < maxPage - 1) ++page;
    // cPage is the position of the page's first entry: page 2 with 5 rows starts at entry 10.
    cPage = page * int(shupUi.size());
    SetText(pageText, std::to_string(page + 1));
    UpdateUi();
}

void ShopCanvasC::PreviousPage() {
    if (page > 0) --page;
    cPage = page * int(shupUi.size());
    SetText(pageText, std::to_string(page + 1));
    UpdateUi();
}

// The full price of one piece of the picked goods; callers that sell do the halving. In mode 0
// pickupSlot must already lie inside shopSlot, because it is used as an index here. The selling
// modes go by sellId_ instead, so that must be set first.
int ShopCanvasC::Price() const {
    const ItemDataC* db = database.get();
    if (!db) return 0;
    if (mode == 0) {
        const ShopBuyInfo& goods = shopSlot[size_t(pickupSlot)];
        return goods.itemType == ItType::Usable ? db->UsableAt(goods.itemId).price : db->EquipAt(goods.itemId).price;
    }
    return mode == 1 ? db->UsableAt(sellId_).price : db->EquipAt(sellId_).price;
}

bool ShopCanvasC::Confirming() const {
    return Shown(buyConfirmation.basePanel) || Shown(sellConfirmation.basePanel);
}

void ShopCanvasC::ButtonClick(int slot) {
    // `slot` is a row on screen and pickupSlot a position in the list: row 2 on a page that starts
    // at entry 5 picks entry 7.
    pickupSlot = cPage + slot;
    pickupQuan = 1;
    Show(buyErrorPanel, false);
    InventoryC* inv = Inventory();
    if (slot < 0 || pickupSlot < 0 || size_t(pickupSlot) >= ListLength()) return;  // the mode's own list
    if (mode == 0) {
        const ShopBuyInfo& goods = shopSlot[size_t(pickupSlot)];
        if (goods.itemId < 1) return;  // an empty entry
        Show(shopPanel, false);
        Show(buyConfirmation.basePanel, true);
        const bool usable = goods.itemType == ItType::Usable;
        if (eng::InputField* field = buyConfirmation.inputField.get()) {
            field->gameObject().SetActive(usable);
            field->SetText("1");
        }
        SetText(buyConfirmation.priceText, std::to_string(Price()));
        return;
    }
    const int id = inv ? At(mode == 1 ? inv->itemSlot : inv->equipment, pickupSlot) : 0;
    if (id == 0) return;
    // Ties the confirmation to these goods: Price looks them up by it, and ShopSell refuses when
    // the slot no longer holds them.
    sellId_ = id;
    Show(shopPanel, false);
    Show(sellConfirmation.basePanel, true);
    if (eng::InputField* field = sellConfirmation.inputField.get()) {
        field->gameObject().SetActive(mode == 1);
        field->SetText("1");
    }
    SetText(sellConfirmation.priceText, std::to_string(Price() / 2));
}

// Steps past either end wrap around. Buying runs from 1 to 99, so 95 + 10 gives 1 and 1 - 1 gives
// 99. Selling first stops at the amount held: with 7 held, 1 + 10 gives 7, and a further step up
// gives 1. Equipment stays at 1. The price and the input field are then rewritten from the result.
void ShopCanvasC::SetQuantity(int q) {
    if (!Confirming()) return;
    const bool buying = mode == 0;
    if (buying) {
        const bool equipment = size_t(pickupSlot) < shopSlot.size() && shopSlot[size_t(pickupSlot)].itemType == ItType::Equipment;
        pickupQuan = equipment ? 1 : q > kMaxBuy ? 1 : q < 1 ? kMaxBuy : q;
    } else if (mode == 1) {
        InventoryC* inv = Inventory();
        const int held = std::max(1, inv ? At(inv->itemQuantity, pickupSlot) : 1);
        pickupQuan = q > held ? (pickupQuan == held ? 1 : held) : q < 1 ? held : q;
    } else {
        pickupQuan = 1;
    }
    const ConfirmationUI& ui = buying ? buyConfirmation : sellConfirmation;
    // For a sale the total is halved, not the unit price: 3 × 15 = 45 shows 22, the same sum
    // ShopSell pays for items.
    SetText(ui.priceText, std::to_string(buying ? Total(pickupQuan, Price()) : Total(pickupQuan, Price()) / 2));
    if (eng::InputField* field = ui.inputField.get()) field->SetText(std::to_string(pickupQuan));
}

void ShopCanvasC::QuantityPlus(int val) { SetQuantity(pickupQuan + val); }
void ShopCanvasC::QuantitySubtract(int val) { SetQuantity(pickupQuan - val); }

void ShopCanvasC::QuantityInput(std::string val) {
    // Nine digits is the longest input that surely fits an int, so std::stoi cannot overflow.
    // Anything else counts as 1.
    const bool digits = !val.empty() && val.size() <= 9 &&
                        std::all_of(val.begin(), val.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int q = digits ? std::stoi(val) : 1;
    if (mode == 1) {  // typed: clamped into 1 .. held
        InventoryC* inv = Inventory();
        const int held = std::max(1, inv ? At(inv->itemQuantity, pickupSlot) : 1);
        return SetQuantity(std::clamp(q, 1, held));
    }
    // Typed numbers are clamped before SetQuantity sees them, so its wrap-around does not apply:
    // typing 150 gives 99, not 1.
    SetQuantity(std::max(1, std::min(q, kMaxBuy)));
}

void ShopCanvasC::Error(const char* why) {
    Show(buyErrorPanel, true);
    SetText(buyErrorText, why);
    if (player) sounds.Refused(*player);
}

// Works out the cost anew from the picked entry instead of relying on the panel's text. Cash is
// taken only once the bag has accepted the goods, so both error exits leave it unchanged.
void ShopCanvasC::ShopBuy() {
    InventoryC* inv = Inventory();
    if (!inv || size_t(pickupSlot) >= shopSlot.size() || shopSlot[size_t(pickupSlot)].itemId < 1) return;
    const ShopBuyInfo& goods = shopSlot[size_t(pickupSlot)];
    const bool usable = goods.itemType == ItType::Usable;
    if (!usable) pickupQuan = 1;
    const int cost = usable ? Total(pickupQuan, Price()) : Price();
    if (inv->cash < cost) return Error("Not Enough Cash");
    const bool full = usable ? inv->AddItem(goods.itemId, pickupQuan) : inv->AddEquipment(goods.itemId);
    if (full) return Error("Inventory Full");
    inv->cash -= cost;
    sounds.Done(inv->gameObject());
    ShowCash();
}

void ShopCanvasC::ShopSell() {
    InventoryC* inv = Inventory();
    if (!inv || mode == 0) return;
    if (At(mode == 1 ? inv->itemSlot : inv->equipment, pickupSlot) != sellId_ || sellId_ == 0) return;  // moved
    // Read before the sale because Price depends on sellId_, which is cleared below.
    const int price = Price();
    if (mode == 2) {
        inv->equipment[size_t(pickupSlot)] = 0;
        inv->AutoSortEquipment();
        inv->AddCash(price / 2);
    } else {
        int& held = inv->itemQuantity[size_t(pickupSlot)];
        pickupQuan = std::min(pickupQuan, held);
        held -= pickupQuan;
        if (held < 1) {
            inv->itemSlot[size_t(pickupSlot)] = 0;
            held = 0;
            inv->AutoSortItem();
        }
        inv->AddCash(Total(pickupQuan, price) / 2);
    }
    sounds.Done(inv->gameObject());
    // A second press then sells nothing until ButtonClick picks a slot again, even when some
    // pieces are left.
    sellId_ = 0;
    UpdateUi();
    ShowCash();
}

// Picks the record as UpdateUi does, for a single row. ListLength follows `mode`, so the bounds
// check also covers the direct indexing of shopSlot. An empty entry leaves the tooltip as it was.
void ShopCanvasC::ShowTooltip(int slot) {
    const ItemDataC* db = database.get();
    InventoryC* inv = Inventory();
    const int j = cPage + slot;
    if (!db || slot < 0 || j < 0 || size_t(j) >= ListLength()) return;
    const Usable* item = nullptr;
    const Equip* piece = nullptr;
    if (mode == 0 && shopSlot[size_t(j)].itemId >= 1) {
        if (shopSlot[size_t(j)].itemType == ItType::Usable) item = &db->UsableAt(shopSlot[size_t(j)].itemId);
        else piece = &db->EquipAt(shopSlot[size_t(j)].itemId);
    } else if (mode == 1 && inv && At(inv->itemSlot, j) != 0) {
        item = &db->UsableAt(At(inv->itemSlot, j));
    } else if (mode == 2 && inv && At(inv->equipment, j) != 0) {
        piece = &db->EquipAt(At(inv->equipment, j));
    }
    if (!item && !piece) return;
    Show(tooltip, true);
    if (eng::Image* icon = tooltipIcon.get()) icon->sprite = item ? item->iconSprite : piece->iconSprite;
    SetText(tooltipName, item ? item->itemName : piece->itemName);
    SetText(tooltipText1, item ? item->description : piece->description);
}

void ShopCanvasC::HideTooltip() { Show(tooltip, false); }

void ShopCanvasC::Reflect(eng::Reflector<ShopCanvasC>& r) {
    ENG_FIELDS(r, shopSlot, shupUi, menuPanel, shopPanel, buyErrorPanel, cashText, buyErrorText, pageText, maxPage,
               page, cPage, tooltip, tooltipIcon, tooltipName, tooltipText1, tooltipText2, tooltipText3,
               buyConfirmation, sellConfirmation, database, mode, player, pickupSlot, pickupQuan, sounds);
    ENG_METHODS(r, OpenShop, CloseMenu, SwitchMode, ButtonClick, ShopBuy, ShopSell, QuantityPlus, QuantitySubtract,
                QuantityInput, NextPage, PreviousPage, ShowTooltip, HideTooltip, SetMaxPage, UpdateUi);
}

}  // namespace game

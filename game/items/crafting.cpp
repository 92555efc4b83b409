/*
 * Turns ingredients held by the hero into a product, with one shared craft routine behind two
 * front ends: a window redrawn on each GUI pass and a panel of retained widgets. Start copies the
 * offered recipes into craftingData, picking a row sets selection, and the counts, the checks and
 * the craft then read the recipe through Chosen. Results go out through the virtual SetStatus, so
 * the shared code needs no knowledge of how they are shown. GetCraftingData has to run before a
 * list is useful, since rows index its copy.
 */
#include "game/items/crafting.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"
#include "game/core/hero.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"

namespace game {

namespace {
// Must match the number of itemQty fields; it also limits the ingredient lines of the detail
// window. Crafting itself walks the whole ingredient list.
constexpr int kShownIngredients = 5;
}

void Ingredients::Reflect(eng::Reflector<Ingredients>& r) { ENG_FIELDS(r, itemId, itemType, quantity); }

void CraftData::Reflect(eng::Reflector<CraftData>& r) { ENG_FIELDS(r, itemName, ingredient, gotItem); }

void CraftingDataC::Reflect(eng::Reflector<CraftingDataC>& r) { ENG_FIELDS(r, craftingData); }

// ---- the shared station ---------------------------------------------------------------------

InventoryC* CraftingStation::Inventory() {
    // Kept after the first find; while there is no hero, each call searches again.
    if (!player) player = FindHero(world());
    return player ? player->GetComponent<InventoryC>() : nullptr;
}

// Builds a compact copy, so an index into craftingData is a position in this station's list and
// not a recipe number. With three recipes in the database, the list 0, 7, 2 yields two entries,
// and recipe 2 sits at index 1. Without a database the list ends up empty and maxPage keeps its
// value.
void CraftingStation::GetCraftingData() {
    craftingData.clear();
    const CraftingDataC* db = Recipes();
    if (!db) {
        world().log.Warning("The crafting station has no recipe database");
        return;
    }
    for (int id : craftingListId) {
        if (id < 0 || size_t(id) >= db->craftingData.size()) {
            world().log.Warning("Unknown recipe id " + std::to_string(id) + " in the crafting station; skipped");
            continue;
        }
        craftingData.push_back(db->craftingData[size_t(id)]);
    }
    const int rows = RowsPerPage();
    // Rounds up: 10 recipes at 9 rows give (10 + 8) / 9 = 2 pages. An empty list gives 0, raised
    // to 1 so that maxPage - 1 stays a valid page.
    maxPage = std::max(1, (int(craftingData.size()) + rows - 1) / rows);
    world().log.Info("Crafting pages: " + std::to_string(maxPage));
}

// The pointer leads into craftingData, so it must not be kept across GetCraftingData. An empty
// list gives null even though selection starts at 0.
const CraftData* CraftingStation::Chosen() const {
    return selection >= 0 && size_t(selection) < craftingData.size() ? &craftingData[size_t(selection)] : nullptr;
}

int CraftingStation::HeldCount(const Ingredients& in) {
    InventoryC* inv = Inventory();
    if (!inv) return 0;
    if (in.itemType == ItType::Equipment) return inv->CheckItem(in.itemId, 1, 1) ? 1 : 0;
    // The first matching slot decides: stacks of 2 and 3 of one item report 2. A slot without a
    // quantity entry counts as 0.
    for (size_t i = 0; i < inv->itemSlot.size(); ++i)
        if (inv->itemSlot[i] == in.itemId) return i < inv->itemQuantity.size() ? inv->itemQuantity[i] : 0;
    return 0;
}

const std::string& CraftingStation::NameOf(const Ingredients& in) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    const ItemDataC* items = Items();
    if (!items) return kNone;
    return in.itemType == ItType::Equipment ? items->EquipAt(in.itemId).itemName : items->UsableAt(in.itemId).itemName;
}

// Stops at the first entry that falls short, with a status and a sound. A missing bag or recipe
// fails silently. Nothing is taken here.
bool CraftingStation::CheckIngredients() {
    InventoryC* inv = Inventory();
    const CraftData* recipe = Chosen();
    if (!inv || !recipe) return false;
    for (const Ingredients& in : recipe->ingredient) {
        const int type = in.itemType == ItType::Equipment ? 1 : 0;
        if (!inv->CheckItem(in.itemId, type, type == 1 ? 1 : in.quantity)) {
            SetStatus("Not enought items");
            sounds.Refused(inv->gameObject());
            return false;
        }
    }
    return true;
}

// Does not look at the ingredients held; Craft runs CheckIngredients first.
void CraftingStation::AddandRemoveItem() {
    InventoryC* inv = Inventory();
    const CraftData* recipe = Chosen();
    if (!inv || !recipe) return;
    const Ingredients& product = recipe->gotItem;
    // True from either call is treated as "no room", not as success. The recipe's quantity is
    // passed on for usable items only.
    const bool full = product.itemType == ItType::Equipment ? inv->AddEquipment(product.itemId)
                                                             : inv->AddItem(product.itemId, product.quantity);
    if (full) {
        SetStatus("Inventory Full");
        sounds.Refused(inv->gameObject());
        return;
    }
    for (const Ingredients& in : recipe->ingredient) {
        if (in.itemType == ItType::Equipment) inv->RemoveEquipment(in.itemId);
        else inv->RemoveItem(in.itemId, in.quantity);
    }
    SetStatus("You Got " + recipe->itemName);
    sounds.Done(inv->gameObject());
}

void CraftingStation::Craft() {
    if (CheckIngredients()) AddandRemoveItem();
    RefreshCounts();
}

// The pointer table lets one loop fill the separate fields. Places beyond the recipe's ingredients
// are set to 0, so a two-ingredient recipe leaves no counts from an earlier, longer one in the
// last three.
void CraftingStation::RefreshCounts() {
    int* counts[kShownIngredients] = {&itemQty1, &itemQty2, &itemQty3, &itemQty4, &itemQty5};
    const CraftData* recipe = Chosen();
    for (int k = 0; k < kShownIngredients; ++k)
        *counts[k] = recipe && size_t(k) < recipe->ingredient.size() ? HeldCount(recipe->ingredient[size_t(k)]) : 0;
}

// ---- CraftingC --------------------------------------------------------------------------------

const ItemDataC* CraftingC::Items() const { return itemdb.get(); }

void CraftingC::Start() {
    if (eng::GameObject* o = itemDatabase.get()) itemdb = o->GetComponent<ItemDataC>();
    if (eng::GameObject* o = craftingDatabase.get()) craftdb = o->GetComponent<CraftingDataC>();
    // Comes last because Recipes reads craftdb, which is set just above.
    GetCraftingData();
}

// Toggles the window: both the list and the detail page close from here. If the pause cannot be
// opened, uiPage stays 0 and the window stays shut.
void CraftingC::OnOffMenu() {
    if (uiPage >= 1) {
        pause_.Close(world(), open_);
        uiPage = 0;
        return;
    }
    if (!pause_.Open(world(), open_)) return;
    if (!player) player = FindHero(world());
    uiPage = 1;
    showError.clear();
}

void CraftingC::ShowItemQuantity() { RefreshCounts(); }

void CraftingC::OnGUI() {
    namespace gui = eng::gui;
    if (uiPage == 0 && !enter) return;
    gui::Navigable(uiPage != 0);
    // Kept so that the station's skin does not leak into whatever is drawn next. The two page
    // functions may return early, so the skin is put back here, after them.
    const eng::GuiSkin& previous = gui::skin();
    if (uiSkin) gui::SetSkin(uiSkin.get());
    const eng::Vec2 screen = gui::ScreenSize();
    if (uiPage == 0) {
        if (button) gui::DrawTexture({screen.x / 2 - 130, screen.y - 180, 260, 80}, button.get());
    } else if (uiPage == 1) {
        RecipeList();
    } else {
        RecipeDetail();
    }
    gui::SetSkin(&previous);
}

void CraftingC::RecipeList() {
    namespace gui = eng::gui;
    const float x = gui::ScreenSize().x / 2 - 215;
    gui::Box({x, 70, 430, 500}, "Crafting Menu");
    if (gui::Button({x + 385, 75, 40, 40}, "X")) {
        OnOffMenu();
        return;
    }
    // In this window page is a recipe index, not a page number: row k shows recipe page + k, and
    // the loop ends at the first index past the list.
    for (int k = 0; k < RowsPerPage(); ++k) {
        const int index = page + k;
        if (index < 0 || size_t(index) >= craftingData.size()) break;
        if (gui::Button({x + 40, 95 + 50 * float(k), 350, 40}, craftingData[size_t(index)].itemName)) {
            // Set before the counts are refreshed, since they are read for the chosen recipe.
            selection = index;
            ShowItemQuantity();
            uiPage = 2;
        }
    }
}

void CraftingC::RecipeDetail() {
    namespace gui = eng::gui;
    const CraftData* recipe = Chosen();
    // A selection that no longer matches a recipe falls back to the list, which appears on the
    // next pass.
    if (!recipe) {
        uiPage = 1;
        return;
    }
    const float x = gui::ScreenSize().x / 2 - 200;
    gui::Box({x, 70, 400, 300}, recipe->itemName);
    if (gui::Button({x + 355, 75, 40, 40}, "X")) {
        showError.clear();
        uiPage = 1;
        return;
    }
    text_.assign("Makes: ").append(NameOf(recipe->gotItem));
    gui::Label({x + 30, 115, 340, 30}, text_);
    const int counts[kShownIngredients] = {itemQty1, itemQty2, itemQty3, itemQty4, itemQty5};
    for (int k = 0; k < kShownIngredients && size_t(k) < recipe->ingredient.size(); ++k) {
        const Ingredients& in = recipe->ingredient[size_t(k)];
        const int needed = in.itemType == ItType::Equipment ? 1 : in.quantity;
        text_.assign(NameOf(in)).append("  x ").append(std::to_string(needed));
        text_.append("  (").append(std::to_string(counts[k])).append(")");
        gui::Label({x + 30, 150 + 20 * float(k), 340, 20}, text_);
    }
    if (gui::Button({x + 140, 270, 120, 50}, "Craft")) {
        Craft();
        ShowItemQuantity();
    }
    gui::Label({x + 30, 330, 340, 30}, showError);
}

void CraftingC::Reflect(eng::Reflector<CraftingC>& r) {
    ReflectShared(r);
    ENG_FIELDS(r, itemDatabase, craftingDatabase, uiSkin, button, itemdb, craftdb, uiPage, showError, enter);
    ENG_METHODS(r, OnOffMenu, ShowItemQuantity);
}

// ---- CraftingCanvasC ---------------------------------------------------------------------------

void CraftingButton::Reflect(eng::Reflector<CraftingButton>& r) { ENG_FIELDS(r, itemIcons, itemNameText); }

namespace {

void Show(const eng::Ref<eng::GameObject>& o, bool on) {
    if (eng::GameObject* g = o.get()) g->SetActive(on);
}

// Writes only on a difference, so repeated refreshes leave an unchanged widget alone. An unset
// reference is ignored.
void SetText(const eng::Ref<eng::Text>& t, const std::string& text) {
    if (eng::Text* w = t.get(); w && w->text != text) w->text = text;
}

}  // namespace

const ItemDataC* CraftingCanvasC::Items() const { return itemDatabase.get(); }

void CraftingCanvasC::Start() {
    if (!player) player = FindHero(world());
    GetCraftingData();
}

void CraftingCanvasC::Update() {
    eng::GameObject* tip = tooltip.get();
    if (!tip || !tip->activeInHierarchy()) return;
    const eng::Vec3 pointer = world().Get<eng::Input>().mousePosition();
    // Follows the pointer in x and y but keeps the tooltip's own depth.
    tip->transform().SetPosition({pointer.x, pointer.y, tip->transform().position().z});
}

void CraftingCanvasC::OpenCraftMenu() {
    if (!pause_.Open(world(), open_)) return;
    eng::Input& in = world().Get<eng::Input>();
    in.SetCursorLocked(false);
    in.SetCursorVisible(true);
    // Goes before UpdateUi, which uses uiPage to decide between filling the recipe rows and the
    // ingredient rows.
    uiPage = 0;
    UpdateUi();
    Show(menuPanel, true);
    Show(ingredientPanel, false);
    if (eng::Text* t = gotItemText.get()) t->gameObject().SetActive(false);
}

void CraftingCanvasC::CloseMenu() {
    pause_.Close(world(), open_);
    eng::Input& in = world().Get<eng::Input>();
    in.SetCursorLocked(true);
    in.SetCursorVisible(false);
    Show(menuPanel, false);
    Show(ingredientPanel, false);
    if (eng::Text* t = gotItemText.get()) t->gameObject().SetActive(false);
}

// The slot is a row of the visible page: with cPage 8, slot 2 chooses recipe 10. Clicks on blank
// rows past the end of the list are ignored. The last craft's status and the tooltip are hidden
// because they belong to the page being left.
void CraftingCanvasC::ButtonClick(int slot) {
    const int chosen = cPage + slot;
    if (slot < 0 || chosen < 0 || size_t(chosen) >= craftingData.size()) return;
    selection = chosen;
    uiPage = 1;
    Show(menuPanel, false);
    Show(ingredientPanel, true);
    UpdateUi();
    if (eng::Text* t = gotItemText.get()) t->gameObject().SetActive(false);
    HideTooltip();
}

void CraftingCanvasC::CloseIngredientPanel() {
    uiPage = 0;
    Show(ingredientPanel, false);
    Show(menuPanel, true);
    UpdateUi();
}

void CraftingCanvasC::SetStatus(const std::string& text) {
    if (eng::Text* t = gotItemText.get()) {
        t->text = text;
        // Opening the menu and choosing a recipe hide this object, so it has to be activated for
        // the text to be seen.
        t->gameObject().SetActive(true);
    }
}

void CraftingCanvasC::CraftItem() {
    Craft();
    // Repaints the ingredient lines, whose counts and colours may have changed with the craft.
    UpdateUi();
}

// Here page is a page number and cPage the index of its first recipe: with 8 rows, page 1 sets
// cPage to 8. The last page is maxPage - 1, and further presses stay there.
void CraftingCanvasC::NextPage() {
    page = std::min(page + 1, maxPage - 1);
    cPage = page * RowsPerPage();
    SetText(pageText, std::to_string(page + 1));
    UpdateUi();
}

void CraftingCanvasC::PreviousPage() {
    page = std::max(page - 1, 0);
    cPage = page * RowsPerPage();
    SetText(pageText, std::to_string(page + 1));
    UpdateUi();
}

int CraftingCanvasC::ShowItemQuantity(int slot) {
    const CraftData* recipe = Chosen();
    if (!recipe || slot < 0 || size_t(slot) >= recipe->ingredient.size()) return 0;
    return HeldCount(recipe->ingredient[size_t(slot)]);
}

std::string CraftingCanvasC::CheckEquipment(int slot) { return ShowItemQuantity(slot) > 0 ? "1" : "0"; }

// Works from the list row, not from selection, so hovering leaves the chosen recipe alone. The
// name is the recipe's, while the icon and description are the product's. Two ingredient names
// fit; a shorter recipe blanks the spare line.
void CraftingCanvasC::ShowTooltip(int slot) {
    const int index = cPage + slot;
    const ItemDataC* items = Items();
    if (!items || index < 0 || size_t(index) >= craftingData.size()) return;
    const CraftData& recipe = craftingData[size_t(index)];
    Show(tooltip, true);
    const bool equipment = recipe.gotItem.itemType == ItType::Equipment;
    const std::string& description = equipment ? items->EquipAt(recipe.gotItem.itemId).description
                                               : items->UsableAt(recipe.gotItem.itemId).description;
    if (eng::Image* icon = tooltipIcon.get())
        icon->sprite = equipment ? items->EquipAt(recipe.gotItem.itemId).iconSprite
                                 : items->UsableAt(recipe.gotItem.itemId).iconSprite;
    SetText(tooltipName, recipe.itemName);
    SetText(tooltipText1, description);
    eng::Ref<eng::Text>* lines[2] = {&tooltipText2, &tooltipText3};
    for (size_t k = 0; k < 2; ++k)
        SetText(*lines[k], k < recipe.ingredient.size() ? NameOf(recipe.ingredient[k]) : std::string());
}

void CraftingCanvasC::HideTooltip() { Show(tooltip, false); }

// Fills only the rows of the current uiPage, and nothing without an item database. List rows past
// the last recipe take the icon and colour of usable item 0 and an empty name, so a short last
// page keeps nothing from the page before.
void CraftingCanvasC::UpdateUi() {
    const ItemDataC* items = Items();
    if (!items) return;
    if (uiPage == 0) {
        for (size_t row = 0; row < craftMenuUi.size(); ++row) {
            const size_t index = size_t(cPage) + row;
            const CraftingButton& ui = craftMenuUi[row];
            const bool shown = index < craftingData.size();
            const Ingredients* product = shown ? &craftingData[index].gotItem : nullptr;
            const bool equipment = product && product->itemType == ItType::Equipment;
            if (eng::Image* icon = ui.itemIcons.get()) {
                icon->sprite = !product ? items->UsableAt(0).iconSprite
                               : equipment ? items->EquipAt(product->itemId).iconSprite
                                           : items->UsableAt(product->itemId).iconSprite;
                icon->color = !product ? items->UsableAt(0).spriteColor
                              : equipment ? items->EquipAt(product->itemId).spriteColor
                                          : items->UsableAt(product->itemId).spriteColor;
            }
            SetText(ui.itemNameText, product ? NameOf(*product) : std::string());
        }
        return;
    }
    const CraftData* recipe = Chosen();
    for (size_t k = 0; k < ingredientUi.size(); ++k) {
        const CraftingButton& ui = ingredientUi[k];
        if (!recipe || k >= recipe->ingredient.size()) {
            SetText(ui.itemNameText, std::string());
            continue;
        }
        const Ingredients& in = recipe->ingredient[k];
        const int needed = in.itemType == ItType::Equipment ? 1 : in.quantity;
        const int held = HeldCount(in);
        text_.assign(NameOf(in)).append(" x ").append(std::to_string(needed));
        text_.append(" (").append(std::to_string(held)).append(")");
        SetText(ui.itemNameText, text_);
        // Each entry is judged alone: 3 held against 2 needed gets haveAllItemColor, 1 against 2
        // the other colour.
        if (eng::Text* t = ui.itemNameText.get()) t->color = held >= needed ? haveAllItemColor : notEnoughtItemColor;
    }
    // Reached on the ingredient page only; the list branch returns earlier and leaves the itemQty
    // fields as they were.
    RefreshCounts();
}

void CraftingCanvasC::Reflect(eng::Reflector<CraftingCanvasC>& r) {
    ReflectShared(r);
    ENG_FIELDS(r, craftMenuUi, ingredientUi, pageText, menuPanel, ingredientPanel, gotItemText, itemDatabase,
               craftingDatabase, tooltip, tooltipIcon, tooltipName, tooltipText1, tooltipText2, tooltipText3, uiPage,
               cPage, haveAllItemColor, notEnoughtItemColor);
    ENG_METHODS(r, OpenCraftMenu, CloseMenu, ButtonClick, CraftItem, CloseIngredientPanel, NextPage, PreviousPage,
                ShowTooltip, HideTooltip, UpdateUi);
}

}  // namespace game

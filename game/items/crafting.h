#pragma once
// Crafting: a station turns ingredients from the hero's bags into an item or a piece of
// equipment. Recipes live in the recipe database (CraftingDataC); a station offers a
// list of recipe numbers. CraftingC is the immediate-mode station the hero opens with
// "e" inside its volume (window of nine fixed rows); CraftingCanvasC the retained panel
// whose buttons scene data wires to its operations. Both take and give only through the
// hero's InventoryC, and pause the game while open (never over another pause).
//
// Crafting checks each ingredient entry on its own (a recipe listing 2 herbs twice
// passes with 3 and then takes both entries), gives the product first (a full bag:
// "Inventory Full", nothing taken), then takes the ingredients.
#include <algorithm>
#include <array>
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
class Image;
class Text;
class Texture;
}  // namespace eng

namespace game {

class InventoryC;
class ItemDataC;

struct Ingredients {
    int itemId = 1;
    ItType itemType = ItType::Usable;
    int quantity = 1;  // equipment counts as 1
    static void Reflect(eng::Reflector<Ingredients>& r);
};

struct CraftData {
    std::string itemName;  // the recipe's display name
    std::vector<Ingredients> ingredient = std::vector<Ingredients>(2);
    Ingredients gotItem;  // the product
    static void Reflect(eng::Reflector<CraftData>& r);
};

// On the recipe database object.
class CraftingDataC : public eng::Component {
public:
    std::vector<CraftData> craftingData = std::vector<CraftData>(3);  // by recipe number
    static void Reflect(eng::Reflector<CraftingDataC>& r);
};

// What both stations share: the offered recipes, the held counts and the craft itself.
class CraftingStation : public eng::Component {
public:
    std::vector<int> craftingListId = std::vector<int>(3, 0);  // recipe numbers offered
    std::vector<CraftData> craftingData;                       // the offered recipes (first frame)
    eng::Ref<eng::GameObject> player;                          // the hero; the object tagged "Player" when unset
    int page = 0;                                              // first recipe shown
    int maxPage = 1;
    int selection = 0;                                         // chosen recipe, index into craftingData
    int itemQty1 = 0, itemQty2 = 0, itemQty3 = 0, itemQty4 = 0, itemQty5 = 0;  // held counts, first five ingredients
    TradeSounds sounds;                                        // a craft done, and one refused

    // The offered recipes from the database; a number it lacks is skipped with one line.
    void GetCraftingData();
    // Every ingredient of the chosen recipe is held ("Not enought items" otherwise).
    bool CheckIngredients();
    // Gives the product and takes the ingredients ("Inventory Full": nothing taken).
    void AddandRemoveItem();
    // CheckIngredients, then AddandRemoveItem when they are all there; the counts refresh.
    void Craft();
    // Held count of an ingredient: the quantity in the first slot holding the item, or
    // 1 / 0 for equipment.
    int HeldCount(const Ingredients& in);
    // The chosen recipe, or null.
    const CraftData* Chosen() const;

protected:
    InventoryC* Inventory();
    virtual const ItemDataC* Items() const = 0;
    virtual const CraftingDataC* Recipes() const = 0;
    virtual int RowsPerPage() const = 0;
    // The status line of the station.
    virtual void SetStatus(const std::string& text) = 0;
    void RefreshCounts();
    // The display name of an ingredient's item.
    const std::string& NameOf(const Ingredients& in) const;

    template <class T>
    static void ReflectShared(eng::Reflector<T>& r) {
        ENG_FIELDS(r, craftingListId, craftingData, player, page, maxPage, selection, itemQty1, itemQty2, itemQty3,
                   itemQty4, itemQty5, sounds);
        ENG_METHODS(r, GetCraftingData, AddandRemoveItem);
    }

    MenuPause pause_;
};

class CraftingC : public HeroStation<CraftingC, CraftingStation> {
public:
    eng::Ref<eng::GameObject> itemDatabase;      // carries ItemDataC
    eng::Ref<eng::GameObject> craftingDatabase;  // carries CraftingDataC
    eng::AssetRef<eng::GuiSkin> uiSkin;
    eng::AssetRef<eng::Texture> button;  // the hint shown while the hero is inside
    eng::Ref<ItemDataC> itemdb;
    eng::Ref<CraftingDataC> craftdb;
    int uiPage = 0;          // 0 closed, 1 recipe list, 2 recipe detail
    std::string showError;   // status line

    void OnOffMenu();
    void ShowItemQuantity();
    // E inside the volume.
    void Use() { OnOffMenu(); }

    void Start() override;
    void OnGUI() override;

    static void Reflect(eng::Reflector<CraftingC>& r);

private:
    const ItemDataC* Items() const override;
    const CraftingDataC* Recipes() const override { return craftdb.get(); }
    int RowsPerPage() const override { return 9; }
    void SetStatus(const std::string& text) override { showError = text; }
    void RecipeList();
    void RecipeDetail();
    bool open_ = false;  // the pause rule's flag: uiPage above 0
    std::string text_;   // scratch for captions drawn each pass
};

// One row of the panel: an icon and a text.
struct CraftingButton {
    eng::Ref<eng::Image> itemIcons;
    eng::Ref<eng::Text> itemNameText;
    static void Reflect(eng::Reflector<CraftingButton>& r);
};

class CraftingCanvasC : public CraftingStation {
public:
    std::vector<CraftingButton> craftMenuUi = std::vector<CraftingButton>(8);  // recipe list rows
    std::vector<CraftingButton> ingredientUi = std::vector<CraftingButton>(5);
    eng::Ref<eng::Text> pageText;
    eng::Ref<eng::GameObject> menuPanel, ingredientPanel;
    eng::Ref<eng::Text> gotItemText;  // the status of the last craft
    eng::Ref<ItemDataC> itemDatabase;
    eng::Ref<CraftingDataC> craftingDatabase;
    eng::Ref<eng::GameObject> tooltip;
    eng::Ref<eng::Image> tooltipIcon;
    eng::Ref<eng::Text> tooltipName, tooltipText1, tooltipText2, tooltipText3;
    int uiPage = 0;  // 0 list, 1 ingredients
    int cPage = 0;   // first recipe of the list page
    eng::Color haveAllItemColor{0, 0, 0, 1};
    eng::Color notEnoughtItemColor{1, 0, 0, 1};

    void OpenCraftMenu();
    void CloseMenu();
    void ButtonClick(int slot);
    void CraftItem();
    void CloseIngredientPanel();
    void NextPage();
    void PreviousPage();
    void ShowTooltip(int slot);
    void HideTooltip();
    void UpdateUi();
    int ShowItemQuantity(int slot);
    std::string CheckEquipment(int slot);

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<CraftingCanvasC>& r);

private:
    const ItemDataC* Items() const override;
    const CraftingDataC* Recipes() const override { return craftingDatabase.get(); }
    int RowsPerPage() const override { return std::max(1, int(craftMenuUi.size())); }
    void SetStatus(const std::string& text) override;
    bool open_ = false;
    std::string text_;
};

}  // namespace game

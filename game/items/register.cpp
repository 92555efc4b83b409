/*
 * Makes the item, shop, crafting, skill and status components known to the world's registry, then
 * lets the skill window and the inventory add their rows to the world's hero record.
 */
#include "game/items/register.h"

#include "game/core/hero_record.h"
#include "game/items/counter.h"
#include "game/items/crafting.h"
#include "game/items/gacha.h"
#include "game/items/inventory.h"
#include "game/items/inventory_canvas.h"
#include "game/items/item_data.h"
#include "game/items/pickups.h"
#include "game/items/shop.h"
#include "game/items/skill_data.h"
#include "game/items/skill_tree.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"
#include "game/items/treasure.h"

namespace game::items {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, ItemDataC);
    ENG_COMPONENT(r, InventoryC);
    ENG_COMPONENT(r, InventoryUiCanvasC);
    ENG_COMPONENT(r, AddItemC);
    ENG_COMPONENT(r, AddCashC);
    ENG_COMPONENT(r, Gacha);
    ENG_COMPONENT(r, Treasure);
    ENG_COMPONENT(r, ShopC);
    ENG_COMPONENT(r, ShopCanvasC);
    ENG_COMPONENT(r, CraftingDataC);
    ENG_COMPONENT(r, CraftingC);
    ENG_COMPONENT(r, CraftingCanvasC);
    ENG_COMPONENT(r, ServiceCounterC);
    ENG_COMPONENT(r, PanelSwitchC);
    ENG_COMPONENT(r, SkillDataC);
    ENG_COMPONENT(r, SkillWindowC);
    ENG_COMPONENT(r, StatusWindowC);
    ENG_COMPONENT(r, StatusWindowCanvasC);
    ENG_COMPONENT(r, SkillTreeCanvasC);
    ENG_COMPONENT(r, SkillButtonCanvasC);
    // These rows go into the HeroRecord obtained for this world, not into the component registry:
    // skill rows first, inventory rows second. A component with data of its own for the record
    // needs a call here besides its ENG_COMPONENT line.
    SkillWindowC::AddRecordRows(HeroRecord::Of(world));
    InventoryC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::items

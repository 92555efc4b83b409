#include "game/items/register.h"

#include "game/core/hero_record.h"
#include "game/items/inventory.h"
#include "game/items/inventory_canvas.h"
#include "game/items/item_data.h"
#include "game/items/pickups.h"
#include "game/items/skill_data.h"
#include "game/items/skill_tree.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"

namespace game::items {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    r.Add<ItemDataC>("ItemDataC");
    r.Add<InventoryC>("InventoryC");
    r.Add<InventoryUiCanvasC>("InventoryUiCanvasC");
    r.Add<AddItemC>("AddItemC");
    r.Add<AddCashC>("AddCashC");
    r.Add<SkillDataC>("SkillDataC");
    r.Add<SkillWindowC>("SkillWindowC");
    r.Add<StatusWindowC>("StatusWindowC");
    r.Add<StatusWindowCanvasC>("StatusWindowCanvasC");
    r.Add<SkillTreeCanvasC>("SkillTreeCanvasC");
    r.Add<SkillButtonCanvasC>("SkillButtonCanvasC");
    SkillWindowC::AddRecordRows(HeroRecord::Of(world));
    InventoryC::AddRecordRows(HeroRecord::Of(world));
}

}  // namespace game::items

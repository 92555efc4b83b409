// Rewards to the hero as the rewards see it (GlobalConditionC.mainPlayer): cash,
// skill and status points, items, equipment, quests. Before any step acting on the
// hero has found it, they give nothing. An item or piece that does not fit in the bag
// shows "Inventory Full" and is left at the hero's feet as a pickup.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/world.h"
#include "game/combat/damage_popup.h"
#include "game/combat/status.h"
#include "game/events/actions/action_table.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"
#include "game/items/pickups.h"
#include "game/quests/quest_stat.h"

namespace game::actions {
namespace {

int Sum(int a, int b) {
    return int(std::clamp<int64_t>(int64_t(a) + b, INT_MIN, INT_MAX));
}

template <class T>
T* OnHero(EventSetting& s) {
    eng::GameObject* hero = s.RewardHero();
    return hero ? hero->GetComponent<T>() : nullptr;
}

void AddCash(EventSetting& s) {
    if (auto* bag = OnHero<InventoryC>(s)) bag->AddCash(s.intVar);
    s.NextEvent();
}

void AddSkillPoint(EventSetting& s) {
    if (auto* status = OnHero<StatusC>(s)) status->skillPoint = Sum(status->skillPoint, s.intVar);
    s.NextEvent();
}

void AddStatusPoint(EventSetting& s) {
    if (auto* status = OnHero<StatusC>(s)) status->statusPoint = Sum(status->statusPoint, s.intVar);
    s.NextEvent();
}

// Shows "Inventory Full" over the hero and leaves the goods there as a pickup.
void DropAtHero(EventSetting& s, InventoryC& bag, ItType kind, int id, int quantity, const std::string& name) {
    eng::World& world = s.world();
    const eng::Transform& at = bag.transform();
    if (eng::TemplateRef popup = world.templates().TryGet("items/PickupPopup"))
        if (eng::GameObject* shown = world.Instantiate(popup, at.position(), at.rotation()))
            if (auto* p = shown->GetComponent<DamagePopupC>()) p->damage = "Inventory Full";
    eng::TemplateRef parcel = world.templates().TryGet("items/RewardParcel");
    eng::GameObject* dropped = parcel ? world.Instantiate(parcel, at.position(), at.rotation()) : nullptr;
    auto* goods = dropped ? dropped->GetComponent<AddItemC>() : nullptr;
    if (!goods) return;
    goods->itemType = kind;
    goods->itemID = id;
    goods->itemQuantity = quantity;
    goods->textPopup = name;
}

// Logs an identifier the database does not know; true when it is known.
bool Known(EventSetting& s, const ItemDataC* db, ItType kind, int id) {
    if (db && (kind == ItType::Usable ? db->IsUsable(id) : db->IsEquipment(id))) return true;
    s.world().log.Warning("Event " + s.gameObject().name + ": unknown " +
                          (kind == ItType::Usable ? "item" : "equipment") + " id " + std::to_string(id) +
                          "; nothing given");
    return false;
}

void AddItem(EventSetting& s) {
    if (auto* bag = OnHero<InventoryC>(s)) {
        const ItemDataC* db = bag->Database();
        if (Known(s, db, ItType::Usable, s.intVar) && s.intVar2 > 0 && bag->AddItem(s.intVar, s.intVar2))
            DropAtHero(s, *bag, ItType::Usable, s.intVar, s.intVar2, db->UsableAt(s.intVar).itemName);
    }
    s.NextEvent();
}

void AddEquipment(EventSetting& s) {
    if (auto* bag = OnHero<InventoryC>(s)) {
        const ItemDataC* db = bag->Database();
        if (Known(s, db, ItType::Equipment, s.intVar) && bag->AddEquipment(s.intVar))
            DropAtHero(s, *bag, ItType::Equipment, s.intVar, 1, db->EquipAt(s.intVar).itemName);
    }
    s.NextEvent();
}

void AddQuest(EventSetting& s) {
    if (auto* log = OnHero<QuestStatC>(s)) log->AddQuest(s.intVar);
    s.NextEvent();
}

}  // namespace

void AddRewards(ActionTable& t) {
    using P = ParametersType;
    t[size_t(P::AddCash)] = AddCash;
    t[size_t(P::AddSkillPoint)] = AddSkillPoint;
    t[size_t(P::AddStatusPoint)] = AddStatusPoint;
    t[size_t(P::AddItem)] = AddItem;
    t[size_t(P::AddEquipment)] = AddEquipment;
    t[size_t(P::AddQuest)] = AddQuest;
}

}  // namespace game::actions

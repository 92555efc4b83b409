/*
 * Turns the hero's touch into goods or cash. OnTriggerEnter filters by the player tag and taken_,
 * then Take leads to the subclass's payout, which calls Finish once the bags have accepted. Finish
 * sets taken_, shows the pop-up and destroys the pickup. A refused item leaves taken_ false, so a
 * later touch can try again.
 */
#include "game/items/pickups.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/combat/damage_popup.h"
#include "game/items/inventory.h"

namespace game {

void Pickup::Start() {
    if (!master) master = &transform().root().gameObject();
    if (auto* collider = GetComponent<eng::Collider>()) collider->isTrigger = true;
    if (duration > 0) world().Destroy(*master, duration);
}

void Pickup::OnTriggerEnter(eng::Collider& other) {
    if (!taken_ && other.gameObject().CompareTag(tags::kPlayer)) Take(other.gameObject());
}

void Pickup::Finish(const std::string& text) {
    taken_ = true;
    if (popup && !text.empty()) {
        if (eng::GameObject* shown = world().Instantiate(popup, transform().position(), transform().rotation()))
            if (auto* p = shown->GetComponent<DamagePopupC>()) p->damage = text;
    }
    // Without a master, for example when this runs before Start has filled it in, only this object
    // is removed.
    world().Destroy(master ? *master : gameObject());
}

void AddItemC::AddItemToPlayer(eng::Ref<eng::GameObject> other) {
    InventoryC* inv = other ? other->GetComponent<InventoryC>() : nullptr;
    if (!inv) return;
    const bool full = itemType == ItType::Usable ? inv->AddItem(itemID, itemQuantity) : inv->AddEquipment(itemID);
    if (full) return;
    Finish(textPopup);
}

void AddItemC::Reflect(eng::Reflector<AddItemC>& r) {
    ENG_FIELDS(r, itemID, itemQuantity, textPopup, itemType);
    ReflectShared(r);
    ENG_METHODS(r, AddItemToPlayer);
}

void AddCashC::AddCashToPlayer(eng::Ref<eng::GameObject> other) {
    InventoryC* inv = other ? other->GetComponent<InventoryC>() : nullptr;
    if (!inv) return;
    // The draw happens after the inventory check, so a visitor without bags uses up no random
    // number.
    const int amount = world().random.Range(cashMin, cashMax);
    inv->AddCash(amount);
    text_.assign("Got $ ").append(std::to_string(amount));
    Finish(text_);
}

void AddCashC::Reflect(eng::Reflector<AddCashC>& r) {
    ENG_FIELDS(r, cashMin, cashMax);
    ReflectShared(r);
    ENG_METHODS(r, AddCashToPlayer);
}

}  // namespace game

/*
 * Runs a prize machine: the prompt leads to Reward, which asks for a rewarded advert, and the
 * advert's callback rolls a number, picks a row from one of two tables and pays the prize into the
 * hero's inventory. One flag spans request and callback, so a second press in between does
 * nothing. The message set by Say is drawn by OnGUI until its time is up, while a routine shows a
 * display object beside it.
 */
#include "game/items/gacha.h"

#include <algorithm>
#include <span>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/platform/advert.h"
#include "engine/ui/gui.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/core/types.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"

namespace game {

namespace {
// Rows of the prize tables: the highest roll of the row, and the prize.
struct PrizeRow {
    // Inclusive, and rows must ascend because the first match wins.
    int upTo;
    Gacha::Prize prize;
};
constexpr PrizeRow kWatched[] = {{10, {14, 0}}, {12, {15, 0}}, {20, {16, 0}}, {30, {17, 0}},
                                 {40, {18, 0}}, {60, {19, 0}}, {70, {20, 0}}, {99, {0, 10000}}};
constexpr PrizeRow kSkipped[] = {{5, {12, 0}}, {17, {13, 0}}, {30, {14, 0}}, {99, {0, 1000}}};
constexpr float kNoticeSeconds = 2;
}  // namespace

void Gacha::Reflect(eng::Reflector<Gacha>& r) {
    ENG_FIELDS(r, waktu, player, Exp, Costume, costumeModels, dropPercentMax, dropRateMin, dropRateMax, caption,
               fullText, textStyle);
    ENG_METHODS(r, Reward, CompleteMethod);
}

// A watched roll of 11 passes the row ending at 10 and takes the one ending at 12, equipment 15. A
// roll past the last row yields a default Prize.
Gacha::Prize Gacha::PrizeFor(bool completed, int r) {
    const std::span<const PrizeRow> table =
        completed ? std::span<const PrizeRow>(kWatched) : std::span<const PrizeRow>(kSkipped);
    for (const PrizeRow& row : table)
        if (r <= row.upTo) return row.prize;
    return {};
}

void Gacha::Reward() {
    if (waiting_) return;
    auto* bag = FindHeroComponent<InventoryC>(world());
    if (!bag) return;
    // Every row of the tables may be a costume: without room the prize would be lost.
    if (!bag->HasFreeEquipmentSlot()) {
        Say(fullText);
        return;
    }
    // Set before the call: a callback run inside ShowRewarded would clear it first, and setting it
    // afterwards would then block the machine.
    waiting_ = true;
    world().Get<eng::AdvertService>().ShowRewarded([self = eng::Ref<Gacha>(this)](bool watched) {
        if (Gacha* machine = self.get()) machine->CompleteMethod(watched);
    });
}

// A skipped advert also pays, from its own table.
void Gacha::CompleteMethod(bool completed) {
    waiting_ = false;
    world().log.Info(completed ? "Give reward" : "Ad skipped -> no reward for you");
    Give(PrizeFor(completed, world().random.Range(0, 100)), completed);
}

void Gacha::Give(const Prize& prize, bool completed) {
    player = FindHero(world());
    auto* bag = player ? player->GetComponent<InventoryC>() : nullptr;
    if (!bag) return;
    const char* lead = completed ? "You won " : "Advert skipped. You won ";
    // An earlier ShowFor could hide the new display too soon. Stopping it also cancels its hiding
    // step, so both displays are switched off by hand.
    StopAllRoutines();
    for (eng::GameObject* display : {Costume.get(), Exp.get()})
        if (display) display->SetActive(false);
    if (prize.equipment != 0) {
        bag->AddEquipment(prize.equipment);
        const ItemDataC* db = bag->Database();
        const bool named = db && size_t(prize.equipment) < db->equipment.size();
        Say(lead + (named ? db->equipment[size_t(prize.equipment)].itemName : std::string("a costume")) + "!");
        Dress(prize.equipment);
        StartRoutine(ShowFor(Costume));
    } else {
        bag->AddCash(prize.cash);
        Say(lead + std::string("$ ") + std::to_string(prize.cash) + "!");
        StartRoutine(ShowFor(Exp));
    }
}

eng::Routine Gacha::ShowFor(eng::Ref<eng::GameObject> display) {
    if (display) display->SetActive(true);
    co_await eng::Wait(float(waktu));
    // Tested again because the object may be gone after the wait.
    if (display) display->SetActive(false);
}

// Model k stands for equipment 11 + k, so prize 14 shows index 3 and hides the others.
void Gacha::Dress(int equipment) {
    constexpr int kFirstCostume = 11;
    for (size_t k = 0; k < costumeModels.size(); ++k)
        if (eng::GameObject* body = costumeModels[k].get()) body->SetActive(int(k) + kFirstCostume == equipment);
}

void Gacha::Say(std::string text) {
    shown_ = std::move(text);
    // A waktu of 1 still gives 2 seconds; 5 gives 5.
    shownUntil_ = world().time.timeExact + std::max(float(waktu), kNoticeSeconds);
}

// ---- the hero's prompt ------------------------------------------------------------------

void Gacha::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer))
        offer_.Sync(&other.gameObject(), gameObject(), true, "Reward", caption);
}

void Gacha::OnTriggerExit(eng::Collider& other) {
    if (other.gameObject().CompareTag(tags::kPlayer)) offer_.Withdraw(gameObject());
}

void Gacha::OnDisable() {
    offer_.Withdraw(gameObject());
}

void Gacha::OnGUI() {
    if (shown_.empty()) return;
    if (world().time.timeExact >= shownUntil_) {
        shown_.clear();
        return;
    }
    namespace gui = eng::gui;
    const float w = gui::ScreenSize().x;
    gui::Label({w / 2 - 260, 120, 520, 44}, shown_,
               textStyle ? gui::StyleArg(textStyle) : gui::StyleArg("dialogueName"));
}

}  // namespace game

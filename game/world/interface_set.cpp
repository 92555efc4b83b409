/*
 * Spawns the hero's interface from a prefab and connects its windows to that hero. UiSet does the
 * spawning for both variants; UiMasterC then takes its windows from UiTabC and toggles them by
 * key, while UiSlaveC takes only a health bar from UiTabA. In UiMasterC at most one of the four
 * windows is opened at a time, and they share a single pause tracked by open_.
 */
#include "game/world/interface_set.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/combat/health_bar.h"
#include "game/core/hero.h"
#include "game/items/inventory_canvas.h"
#include "game/items/skill_tree.h"
#include "game/items/status_window.h"

namespace game {

namespace {

bool IsOpen(const eng::Ref<eng::GameObject>& window) { return window && window->activeSelf(); }

// Skips an unset window or one without a Canvas component, so a template may leave slots empty.
template <class Canvas>
void SetPlayer(const eng::Ref<eng::GameObject>& window, eng::GameObject& hero) {
    if (!window) return;
    if (auto* c = window->GetComponent<Canvas>()) c->player = &hero;
}

}  // namespace

void UiTabC::Reflect(eng::Reflector<UiTabC>& r) {
    ENG_FIELDS(r, statusWindow, skillWindow, inventory, healthBar, questWindow);
}

void UiTabA::Reflect(eng::Reflector<UiTabA>& r) { ENG_FIELDS(r, healthBar); }

// ---- both twins -----------------------------------------------------------------------------

eng::GameObject* UiSet::SpawnInterface() {
    const eng::GameObject* prototype = uiPrefab.get();
    if (!prototype) return nullptr;
    const eng::Transform& t = prototype->transform();
    eng::GameObject* spawned = world().Instantiate(uiPrefab, t.localPosition(), t.localRotation());
    if (!spawned) return nullptr;
    world().DontDestroyOnLoad(*spawned);
    OwnByHero(gameObject(), *spawned);  // and gone with the hero
    // Kept so that DestroyAllUi can remove the whole interface later.
    ev = spawned;
    return spawned;
}

void UiSet::DestroyAllUi() {
    if (ev) world().Destroy(*ev);
}

// ---- UiMasterC ------------------------------------------------------------------------------

void UiMasterC::Start() {
    eng::GameObject* spawned = SpawnInterface();
    if (!spawned) return;
    // Without a UiTabC the window references keep their earlier values; the calls below skip unset
    // ones.
    if (auto* tab = spawned->GetComponent<UiTabC>()) {
        st = tab->statusWindow;
        hp = tab->healthBar;
        inv = tab->inventory;
        sk = tab->skillWindow;
        qu = tab->questWindow;
    }
    eng::GameObject& hero = gameObject();
    SetPlayer<StatusWindowCanvasC>(st, hero);
    SetPlayer<HealthBarCanvasC>(hp, hero);
    SetPlayer<InventoryUiCanvasC>(inv, hero);
    SetPlayer<SkillTreeCanvasC>(sk, hero);
    CloseAllMenu();  // every window starts hidden, whatever its template says
}

void UiMasterC::Update() {
    const eng::Input& in = world().Get<eng::Input>();
    if (in.GetKeyDown("c") && st) OnOffStatusMenu();
    if (in.GetKeyDown("i") && inv) OnOffInventoryMenu();
    if (in.GetKeyDown("k") && sk) OnOffSkillMenu();
    if (in.GetKeyDown("q") && qu) OnOffQuestMenu();
}

bool UiMasterC::AnyOpen() const { return IsOpen(st) || IsOpen(inv) || IsOpen(sk) || IsOpen(qu); }

// Opens the window, or closes it if it is already open. Example: with status open, asking for
// skills finds open_ set, so no second pause is requested; status is hidden and skills shown.
// Asking for skills again gives the pause back and hides everything.
void UiMasterC::Toggle(const eng::Ref<eng::GameObject>& window) {
    if (!window) return;
    if (open_ && !AnyOpen()) pause_.Close(world(), open_);  // a panel closed itself
    if (IsOpen(window)) {
        pause_.Close(world(), open_);
        CloseAllMenu();
        return;
    }
    // The set holds one pause: switching keeps it; from outside the set it must be free.
    if (!open_ && !pause_.Open(world(), open_)) return;
    CloseAllMenu();
    window->SetActive(true);
    window->SendMessage("SetPlayer", eng::Ref<eng::GameObject>(&gameObject()));  // hidden windows get no messages
    window->SendMessage("RefreshWindow");
}

// Hides windows without touching the pause, which lets Toggle switch windows while still holding
// it.
void UiMasterC::CloseAllMenu() {
    for (const eng::Ref<eng::GameObject>* w : {&st, &inv, &sk, &qu})
        if (*w) (*w)->SetActive(false);
}

void UiMasterC::Reflect(eng::Reflector<UiMasterC>& r) { ReflectShared(r); }

// ---- UiSlaveC -------------------------------------------------------------------------------

void UiSlaveC::Start() {
    eng::GameObject* spawned = SpawnInterface();
    if (!spawned) return;
    if (auto* tab = spawned->GetComponent<UiTabA>()) hp = tab->healthBar;
    SetPlayer<HealthBarCanvasA>(hp, gameObject());
}

void UiSlaveC::Reflect(eng::Reflector<UiSlaveC>& r) { ReflectShared(r); }

}  // namespace game

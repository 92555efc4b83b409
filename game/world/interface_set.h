#pragma once
// The hero's interface set: UiMasterC spawns the hero's interface template when the hero
// is created, keeps it across scene loads, and opens its windows one at a time with the
// keys "c" (status), "i" (inventory), "k" (skills) and "q" (quest log), or with the
// on-screen buttons bound to its toggles. Opening a window pauses the game and closes
// the others; toggling the open one closes it and resumes. While something outside the
// set has paused the game (a shop, a dialogue) no window of the set opens.
//
// The template names its windows with UiTabC. A window joins the set by being named
// there; each time the set opens it, it sends it "SetPlayer" (the hero) and then
// "RefreshWindow", so a window needs no code of the set's.
//
// UiSlaveC is the reduced twin for party members: it only spawns its template (with
// UiTabA) and points its health bar at its own object; its toggles do nothing.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace game {

// On the interface template of a hero: its windows.
class UiTabC : public eng::Component {
public:
    eng::Ref<eng::GameObject> statusWindow, skillWindow, inventory, healthBar, questWindow;
    static void Reflect(eng::Reflector<UiTabC>& r);
};

// On the interface template of a party member.
class UiTabA : public eng::Component {
public:
    eng::Ref<eng::GameObject> healthBar;
    static void Reflect(eng::Reflector<UiTabA>& r);
};

// What both twins hold.
class UiSet : public eng::Component {
public:
    eng::TemplateRef uiPrefab;          // the interface; unset: none
    eng::Ref<eng::GameObject> st;       // status window
    eng::Ref<eng::GameObject> sk;       // skill window
    eng::Ref<eng::GameObject> inv;      // inventory window
    eng::Ref<eng::GameObject> ev;       // the spawned interface
    eng::Ref<eng::GameObject> hp;       // health bar
    eng::Ref<eng::GameObject> qu;       // quest window

    virtual void OnOffStatusMenu() {}
    virtual void OnOffInventoryMenu() {}
    virtual void OnOffSkillMenu() {}
    virtual void OnOffQuestMenu() {}
    virtual void CloseAllMenu() {}
    // Destroys the spawned interface (the hero's death).
    void DestroyAllUi();

protected:
    eng::GameObject* SpawnInterface();
    template <class T>
    static void ReflectShared(eng::Reflector<T>& r) {
        ENG_FIELDS(r, uiPrefab, st, sk, inv, ev, hp, qu);
        ENG_METHODS(r, OnOffStatusMenu, OnOffInventoryMenu, OnOffSkillMenu, OnOffQuestMenu, CloseAllMenu, DestroyAllUi);
    }
};

class UiMasterC : public UiSet {
public:
    void OnOffStatusMenu() override { Toggle(st); }
    void OnOffInventoryMenu() override { Toggle(inv); }
    void OnOffSkillMenu() override { Toggle(sk); }
    void OnOffQuestMenu() override { Toggle(qu); }
    // Closes every window of the set; the time scale is left alone.
    void CloseAllMenu() override;

    void Start() override;
    void Update() override;

    static void Reflect(eng::Reflector<UiMasterC>& r);

private:
    void Toggle(const eng::Ref<eng::GameObject>& window);
    bool AnyOpen() const;

    bool open_ = false;  // a window of the set is open and holds pause_
    MenuPause pause_;
};

class UiSlaveC : public UiSet {
public:
    void Start() override;
    static void Reflect(eng::Reflector<UiSlaveC>& r);
};

}  // namespace game

#pragma once
// The hero's save store: copies the hero's whole state into PrefStore under keys that
// carry a slot number and copies it back, and owns the pause menu (Escape) from which
// the player saves, loads or quits to the title.
//
// Three variants share this implementation and differ only in their row of the table
// below: the slot field and its first-frame key, the occupied-flag key, and the menu's
// button layout.
//
//              slot field (default)   slot key     occupied flag        buttons y; size      close
//   SaveLoadC  saveSlot (0)           "SaveSlot"   "PreviousSave" + n   250 350 450; 220x80  (w/2+110, 150) 80x80
//   SaveLoadR  saveSlot (3)           "SaveSlot"   "PreviousSave" + n   265 355 445; 220x80  (w/2+110, 195) 80x80
//   SaveLoadM  SaveSlotm (4)          "SaveSlotm"  "PreviousSavem" + n  265 355 445; 220x61  (w/2+110, 195) 100x100
//
// A save writes the hero record's rows in slot form (game/core/hero_record.h) and the
// store's own keys, n being the slot:
//   occupied flag ("PreviousSave" + n, or "PreviousSavem" + n)   int 10
//   "SaveFormat" + n      int, kSaveFormat (game/flow/save_slot.h)
//   "Scene" + n           int, build index of the scene
//   "PlayerX/Y/Z" + n     floats, the hero's position; also "PlayerX/Y/Z" without a slot
//   "SavePlayTime" + n    float, seconds of game time played (for the title screen)
//   "SaveSceneName" + n   text, the scene's name (for the title screen)
//   "SaveTime" + n        text, local time of the save, "YYYY-MM-DD HH:MM"
// and the slot's backups (save_slot.h).
//
// A save is one commit: every key of the slot, the occupied flag, the format number,
// the metadata and the slot's next backup (game/flow/save_slot.h) reach the file
// together or not at all. Loading checks the slot first and restores a damaged one
// from its newest good backup; what it reads is checked too (scene, array lengths,
// identifiers).
#include <string>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "game/core/menu_window.h"

namespace eng {
class GuiSkin;
class PrefStore;
class Texture;
}  // namespace eng

namespace game {

class SaveLoad : public eng::Component {
public:
    // What the variants differ in.
    struct Variant {
        std::string_view slotKey;      // read on the first frame
        std::string_view occupiedKey;  // + n: 10 when slot n holds a save
        float buttonY[3];              // Save Game, Load Game, Quit Game
        eng::Vec2 buttonSize;
        float closeY;
        float closeSize;
    };

    bool autoLoad = false;              // load the slot on every first frame, whatever "Loadgame" says
    eng::Ref<eng::GameObject> player;   // the hero; this object when unset
    bool menu = false;                  // the pause menu is open
    eng::Vec3 lastPosition{0, 0, 0};    // position read from the last load
    eng::Ref<eng::GameObject> oldPlayer;  // kept for scene data; not read
    std::string title = "Title";        // scene loaded by "Quit Game"
    std::string firstScene = "BaseCamp";  // loaded when a save names no playable scene
    eng::AssetRef<eng::Texture> pause, save, load, exit, x;  // the menu's background and buttons
    eng::AssetRef<eng::GuiSkin> skin;   // holds the styles "Save Game", "Load Game", "Quit Game", "X"; unset: the pass's
    float playTime = 0;                 // seconds of game time played in this game; saved as metadata

    void Start() override;
    void Update() override;
    void OnGUI() override;

    // Writes the current slot in one commit. A slot outside 0 to 9 is refused.
    void SaveData();
    // Loads the current slot into `player` (the title's load: full hit points), then
    // loads the saved scene and places the hero there again.
    void LoadGame();
    // Loads the current slot into the object tagged "Player" (the pause menu's load:
    // the saved hit points). A slot with no save shows "No Save" and changes nothing.
    void LoadData();
    // Opens the pause menu (pausing the game and showing an advert card) unless the game
    // is already paused; closes an open one.
    void OnOffMenu();
    // What both loads do before changing scene: checks the slot, then reads it into the
    // hero (the title's: `player`, full hit points; the menu's: the object tagged
    // "Player", the saved hit points) and places it. False, changing nothing, when the
    // slot is empty ("No Save"), outside 0 to 9, damaged beyond its backups or newer.
    bool ReadSlot(bool titleLoad);
    // Quit Game: removes the hero, what travels with it and the main camera, and loads
    // the title scene.
    void QuitGame();

    int slot() { return SlotField(); }
    const Variant& variant() const { return variant_; }
    // The line shown over the game for a moment ("No Save", a restored or refused slot).
    const std::string& notice() const { return notice_; }

protected:
    explicit SaveLoad(const Variant& variant) : variant_(variant) {}
    virtual int& SlotField() = 0;

    template <class T>
    static void ReflectStore(eng::Reflector<T>& r);

private:
    enum class Arrival { Title, Menu };
    bool Load(Arrival how);
    bool Occupied(const eng::PrefStore& store, int n) const;
    int PlayableScene(int index) const;
    void PlaceHero(eng::GameObject& hero, eng::Vec3 position);
    void Notify(std::string text);
    void DrawMenu();

    const Variant& variant_;
    MenuPause pause_;
    bool placeAfterLoad_ = false;  // the title's load places the hero again once the scene is loaded
    int loadFrame_ = 0;
    std::string notice_;
    double noticeUntil_ = 0;  // unscaled seconds
};

class SaveLoadC : public SaveLoad {
public:
    int saveSlot = 0;
    SaveLoadC();
    static void Reflect(eng::Reflector<SaveLoadC>& r);

protected:
    int& SlotField() override { return saveSlot; }
};

class SaveLoadR : public SaveLoad {
public:
    int saveSlot = 3;
    SaveLoadR();
    static void Reflect(eng::Reflector<SaveLoadR>& r);

protected:
    int& SlotField() override { return saveSlot; }
};

class SaveLoadM : public SaveLoad {
public:
    int SaveSlotm = 4;
    SaveLoadM();
    static void Reflect(eng::Reflector<SaveLoadM>& r);

protected:
    int& SlotField() override { return SaveSlotm; }
};

}  // namespace game

/*
 * Carries a hero's state between the running game and numbered slots in the preference store, and
 * draws the pause menu that offers this. Start picks the slot and may load it at once; Update then
 * counts play time and handles Escape, while OnGUI draws the menu, settings, advert card and
 * notice. Both kinds of load go through Load: ReadSlot checks the slot and fills the hero, then
 * the saved scene is loaded with the hero carried along. After a title load, Update places the
 * hero once more in a later frame.
 */
#include "game/flow/save_load.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "engine/ui/style.h"
#include "game/control/minimap_camera.h"
#include "game/core/hero.h"
#include "game/core/hero_record.h"
#include "game/core/types.h"
#include "game/flow/advert_card.h"
#include "game/flow/retry_point.h"
#include "game/flow/save_slot.h"
#include "game/flow/spawn_player.h"
#include "game/settings/settings_window.h"

namespace game {

namespace {

constexpr int kLoadRequest = 10;    // "Loadgame" asks the next hero to load its slot
constexpr int kOccupied = 10;       // the occupied flag's value
constexpr float kLift = 0.5f;       // a loaded hero is set down this far above its saved position
constexpr float kNoticeSeconds = 3;  // real seconds a notice stays up
constexpr float kBackdropMargin = 20;  // interface units between the backdrop and the screen's lower edge

// SaveLoad keeps a reference to its row, not a copy, so the rows must live as long as the
// components do. The values follow the member order of Variant: slot key, occupied key, button
// tops, button size, close button's top and size.
const SaveLoad::Variant kVariantC{"SaveSlot", "PreviousSave", {250, 350, 450}, {220, 80}, 150, 80};
const SaveLoad::Variant kVariantR{"SaveSlot", "PreviousSave", {265, 355, 445}, {220, 80}, 195, 80};
const SaveLoad::Variant kVariantM{"SaveSlotm", "PreviousSavem", {265, 355, 445}, {220, 61}, 195, 100};

// The formatted time takes 16 characters, well within the buffer. localtime_r fills the caller's
// own struct instead of a shared static one.
std::string WallClock() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

void WriteVec(eng::PrefStore& store, const std::string& x, const std::string& y, const std::string& z, eng::Vec3 v) {
    store.SetFloat(x, v.x);
    store.SetFloat(y, v.y);
    store.SetFloat(z, v.z);
}

}  // namespace

SaveLoadC::SaveLoadC() : SaveLoad(kVariantC) {}
SaveLoadR::SaveLoadR() : SaveLoad(kVariantR) {}
SaveLoadM::SaveLoadM() : SaveLoad(kVariantM) {}

// ---- First frame and the pause key ----

void SaveLoad::Start() {
    if (!player) player = &gameObject();
    auto& store = world().Get<eng::PrefStore>();
    // Nothing writes "SaveSlotm" today: without it, the title's slot is the one meant.
    std::string_view key = store.HasKey(variant_.slotKey) ? variant_.slotKey : std::string_view("SaveSlot");
    // The stored slot number replaces the variant's default before any load, because LoadGame
    // reads the slot through this field.
    SlotField() = store.GetInt(key);
    if (store.GetInt("Loadgame") == kLoadRequest || autoLoad) {
        LoadGame();
        // The request is cleared whether or not the load succeeded, so one request causes one
        // attempt.
        if (!autoLoad) store.SetInt("Loadgame", 0);
    }
}

void SaveLoad::Update() {
    // A load made in frame 120 is finished here in frame 121 at the earliest. lastPosition still
    // holds the position that ReadSlot set.
    if (placeAfterLoad_ && world().time.frameCount > loadFrame_) {
        // The saved scene is in place and its spawner has run: the save's position wins.
        placeAfterLoad_ = false;
        if (eng::GameObject* hero = player.get()) hero->transform().SetPosition(lastPosition);
        world().log.Info("Loaded");
    }
    playTime += world().time.deltaTime;
    if (world().Get<eng::Input>().GetKeyDown("escape")) {
        // Over the menu, the settings close first (an awaited binding takes the key itself).
        SettingsWindow& settings = SettingsWindow::Of(world());
        if (!settings.open()) OnOffMenu();
        else if (!settings.listening()) settings.Close();
    }
}

void SaveLoad::OnOffMenu() {
    // The advert is requested only when Toggle returns true; closing the menu goes through this
    // same call.
    if (pause_.Toggle(world(), menu)) world().Get<eng::AdvertService>().ShowInterstitial();
}

// ---- Saving ----

bool SaveLoad::Occupied(const eng::PrefStore& store, int n) const {
    return store.GetInt(SlotKey(variant_.occupiedKey, n)) > 0;
}

// Everything written here belongs to one transaction, which stays open until the function returns.
// The recorder lists the keys written in its inner scope, and SealSlot backs up exactly that list,
// so a new slot key must be written inside that scope to be covered by the backup.
void SaveLoad::SaveData() {
    const int n = slot();
    eng::GameObject* hero = player.get();
    if (!ValidSlot(n) || !hero) {
        world().log.Error("Cannot save: slot " + std::to_string(n) + (hero ? " is outside 0 to 9" : " has no hero"));
        return;
    }
    auto& store = world().Get<eng::PrefStore>();
    const eng::Vec3 position = hero->transform().position();
    eng::PrefStore::Transaction group(store);
    std::vector<std::string> written;
    {
        eng::PrefStore::KeyRecorder recorder(store, written);
        store.SetInt(SlotKey(variant_.occupiedKey, n), kOccupied);
        store.SetInt(SlotKey("SaveFormat", n), kSaveFormat);
        HeroRecord::Of(world()).Write(world(), *hero, RecordForm::Slot(n));
        store.SetInt(SlotKey("Scene", n), world().SceneIndex(world().activeScene()));
        WriteVec(store, SlotKey("PlayerX", n), SlotKey("PlayerY", n), SlotKey("PlayerZ", n), position);
        store.SetFloat(SlotKey("SavePlayTime", n), playTime);
        store.SetString(SlotKey("SaveSceneName", n), world().activeScene());
        store.SetString(SlotKey("SaveTime", n), WallClock());
    }
    // The last saved position without a slot: the game-over retry and the menu's load read it.
    RetryPoint::Record(world(), position);
    // The slotless position keys are written after the recorder's scope has ended, and so stay out
    // of the seal. A copy named "PlayerXb0" lacks the slot digit, so CheckSlot would not find it
    // and the checksum could not match.
    SealSlot(store, n, written);
    world().log.Info("Saved");
}

// ---- Loading ----

void SaveLoad::LoadGame() { Load(Arrival::Title); }

void SaveLoad::LoadData() { Load(Arrival::Menu); }

// Accepts an index only when it lies inside the build list and is not the title scene; otherwise
// the index of firstScene is used. Load tests the result for a negative value before loading it.
int SaveLoad::PlayableScene(int index) const {
    const auto& scenes = world().buildScenes();
    if (index >= 0 && size_t(index) < scenes.size() && scenes[size_t(index)] != title) return index;
    int fallback = world().SceneIndex(firstScene);
    world().log.Warning("The save names scene " + std::to_string(index) + ", which is not a playable scene: " +
                        firstScene + " instead");
    return fallback;
}

// The position is also remembered because a title load needs it again in Update, after the scene
// change.
void SaveLoad::PlaceHero(eng::GameObject& hero, eng::Vec3 position) {
    lastPosition = position;
    hero.transform().SetPosition(position);
}

// The refusals come before anything is written to the hero. CheckSlot must run before the slot's
// values are read, since it may rewrite them from a backup; a restored slot then loads like a good
// one, with a notice.
bool SaveLoad::ReadSlot(bool titleLoad) {
    const int n = slot();
    auto& store = world().Get<eng::PrefStore>();
    eng::GameObject* hero = titleLoad ? player.get() : FindHero(world());
    if (!ValidSlot(n)) {
        world().log.Error("Cannot load: slot " + std::to_string(n) + " is outside 0 to 9");
        return false;
    }
    if (!hero) {
        world().log.Error("Cannot load: there is no hero");
        return false;
    }
    if (!Occupied(store, n)) {
        Notify("No Save");
        return false;
    }
    switch (CheckSlot(store, n, world().log)) {
        case SlotCheck::Good: break;
        case SlotCheck::Restored: Notify("This save was damaged: its backup was loaded"); break;
        case SlotCheck::Damaged: Notify("This save is damaged and cannot be loaded"); return false;
        case SlotCheck::Newer: Notify("This save was made by a newer version of the game"); return false;
    }
    // This is only an interim place, taken from the slotless keys. PlaceHero runs again at the end
    // with the slot's own position, which is the one that stays.
    if (!titleLoad) PlaceHero(*hero, {store.GetFloat("PlayerX"), store.GetFloat("PlayerY"), store.GetFloat("PlayerZ")});
    HeroRecord::Of(world()).Read(world(), *hero, RecordForm::Slot(n),
                                 titleLoad ? RecordPurpose::TitleLoad : RecordPurpose::MenuLoad);
    if (!titleLoad) {
        // Points the minimap camera at the hero just loaded. A scene without a minimap, or with an
        // incomplete one, skips this quietly.
        if (eng::GameObject* minimap = world().FindWithTag(tags::kMinimap))
            if (auto* onOff = minimap->GetComponent<MinimapOnOffC>(); onOff && onOff->minimapCam)
                if (auto* cam = onOff->minimapCam->GetComponent<MinimapCameraC>()) cam->target = hero;
    }
    playTime = store.GetFloat(SlotKey("SavePlayTime", n));
    // With the lift of 0.5, a saved height of 2 puts the hero at 2.5.
    PlaceHero(*hero, {store.GetFloat(SlotKey("PlayerX", n)), store.GetFloat(SlotKey("PlayerY", n)) + kLift,
                      store.GetFloat(SlotKey("PlayerZ", n))});
    return true;
}

// Returns true once the slot has been read into the hero, whatever the scene change then does.
bool SaveLoad::Load(Arrival how) {
    if (!ReadSlot(how == Arrival::Title)) return false;
    // The scene number is read after ReadSlot, so a slot restored from its backup supplies the
    // restored number.
    const int scene = PlayableScene(world().Get<eng::PrefStore>().GetInt(SlotKey("Scene", slot())));
    eng::GameObject* hero = how == Arrival::Title ? player.get() : FindHero(world());
    // The hero comes along into the saved scene, and its spawner leaves it where the save put it.
    SpawnPlayerC::onLoadGame = true;
    // This must precede LoadScene, or the hero would be destroyed along with the scene it stands
    // in. The dereference relies on ReadSlot having found a hero by the same lookup.
    world().DontDestroyOnLoad(*hero);
    // The order of the conditions matters: LoadScene has to run for both kinds of load, and only
    // then does the title case ask for the second placement. Testing the arrival first would keep
    // a menu load from changing scene.
    if (scene >= 0 && world().LoadScene(scene) && how == Arrival::Title) {
        placeAfterLoad_ = true;
        loadFrame_ = world().time.frameCount;
    }
    return true;
}

// ---- Quitting ----

void SaveLoad::QuitGame() {
    LeaveTravellersBehind(world());
    // Also a hero riding something (not a top-level object then); what it owns goes with it.
    if (eng::GameObject* hero = player.get(); hero && !hero->destroying()) world().Destroy(*hero);
    // Quitting from the pause menu happens while the game is paused, so normal speed is set again
    // before the title loads.
    world().time.timeScale = 1;
    world().LoadScene(title);
}

// ---- The menu ----

void SaveLoad::Notify(std::string text) {
    // The text is logged before it is moved into notice_. A new notice replaces the current one
    // and starts its own three seconds, counted in unscaled time so that it also runs out during a
    // pause.
    world().log.Info(text);
    notice_ = std::move(text);
    noticeUntil_ = world().time.unscaledTimeExact + kNoticeSeconds;
}

void SaveLoad::OnGUI() {
    namespace gui = eng::gui;
    const bool advert = world().Get<eng::AdvertService>().showing();
    if (!notice_.empty() && world().time.unscaledTimeExact >= noticeUntil_) notice_.clear();
    if (!menu && !advert && notice_.empty()) return;
    // The skin in use is kept and put back at the end, so later drawing is unaffected. The early
    // return above comes before the skin is changed and needs no restoring.
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    SettingsWindow& settings = SettingsWindow::Of(world());
    if (menu && settings.open()) settings.OnGUI();
    else if (menu) DrawMenu();
    // The menu's framed panel makes the card stand out from the menu.
    if (advert) {
        gui::Navigable();
        DrawAdvertCard(world(), pause.get());
    }
    if (!notice_.empty()) {
        // The label is 500 wide and centred: on a screen 1920 units wide it runs from 710 to 1210.
        const float w = eng::gui::ScreenSize().x;
        gui::Label({w / 2 - 250, 90, 500, 50}, notice_, "notice");
    }
    gui::SetSkin(&previous);
}

void SaveLoad::DrawMenu() {
    namespace gui = eng::gui;
    // While the advert card is showing, the menu gives up navigation to it.
    gui::Navigable(!world().Get<eng::AdvertService>().showing());
    const eng::Vec2 screen = eng::gui::ScreenSize();
    const float half = screen.x / 2;
    // The backdrop is 1000 tall at most and ends just above the screen's lower edge,
    // so its frame shows all round on every screen.
    gui::Box({half - 250, 150, 500, std::min(1000.0f, screen.y - 150 - kBackdropMargin)}, pause.get());
    const eng::Vec2 size = variant_.buttonSize;
    const eng::Rect rects[3] = {{half - 110, variant_.buttonY[0], size.x, size.y},
                                {half - 110, variant_.buttonY[1], size.x, size.y},
                                {half - 110, variant_.buttonY[2], size.x, size.y}};
    // Clicks are only noted here and acted on after the whole menu has been drawn, since saving,
    // loading and quitting change the state that the drawing uses.
    bool saveClicked = gui::Button(rects[0], save.get(), "Save Game");
    bool loadClicked = gui::Button(rects[1], load.get(), "Load Game");
    bool quitClicked = gui::Button(rects[2], exit.get(), "Quit Game");
    bool closeClicked = gui::Button({half + 110, variant_.closeY, variant_.closeSize, variant_.closeSize}, x.get(), "X");
    // The settings button continues the column's spacing: tops at 350 and 450 give 550, and the
    // extra 10 puts it at 560.
    const float settingsY = variant_.buttonY[2] + (variant_.buttonY[2] - variant_.buttonY[1]);
    if (gui::Button({half - 110, settingsY + 10, size.x, 56}, "Settings")) SettingsWindow::Of(world()).Open();
    const char* captions[3] = {"Save Game", "Load Game", "Quit Game"};
    for (int i = 0; i < 3; ++i) {
        eng::Rect r = rects[i];
        // The caption starts 70 units into the button and ends 10 before its right edge, so it is
        // 140 wide on a button of 220.
        gui::Label({r.x + 70, r.y, r.width - 80, r.height}, captions[i], "menuCaption");
    }
    if (saveClicked) {
        SaveData();
        OnOffMenu();
    } else if (loadClicked) {
        // An empty slot changes nothing: the menu stays open with the notice.
        if (Occupied(world().Get<eng::PrefStore>(), slot())) {
            // The menu closes even if CheckSlot refuses the slot; the notice remains visible
            // because OnGUI draws it without the menu.
            LoadData();
            OnOffMenu();
        } else {
            Notify("No Save");
        }
    } else if (quitClicked) {
        QuitGame();
    } else if (closeClicked) {
        OnOffMenu();
    }
}

// ---- Reflection ----

template <class T>
void SaveLoad::ReflectStore(eng::Reflector<T>& r) {
    // The fields and methods common to the variants are listed once. The template can be defined
    // here because the three Reflect functions below are its users; each adds its own slot field.
    ENG_FIELDS(r, autoLoad, player, menu, lastPosition, oldPlayer, title, firstScene, pause, save, load, exit, x, skin,
               playTime);
    ENG_METHODS(r, SaveData, LoadGame, LoadData, OnOffMenu, QuitGame);
}

void SaveLoadC::Reflect(eng::Reflector<SaveLoadC>& r) {
    ReflectStore(r);
    ENG_FIELDS(r, saveSlot);
}

void SaveLoadR::Reflect(eng::Reflector<SaveLoadR>& r) {
    ReflectStore(r);
    ENG_FIELDS(r, saveSlot);
}

void SaveLoadM::Reflect(eng::Reflector<SaveLoadM>& r) {
    ReflectStore(r);
    ENG_FIELDS(r, SaveSlotm);
}

}  // namespace game

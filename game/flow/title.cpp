/*
 * Draws one title page per GUI pass and turns button presses into slot, name and character choices
 * that end in a scene load. OnGUI selects the page; the Draw methods change page, saveSlot and
 * charSelect and call NewGame or LoadData. Start has to fetch charData first, as the display
 * model, the descriptions and the check of a saved slot depend on it. The result is handed on
 * through the preference store, the created hero's StatusC and the statics of SpawnPlayerC.
 */
#include "game/flow/title.h"

#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/core/hero_record.h"
#include "game/flow/character_data.h"
#include "game/flow/save_slot.h"
#include "game/flow/spawn_player.h"
#include "game/settings/settings_window.h"

namespace game {

namespace gui = eng::gui;

namespace {
constexpr double kNoticeSeconds = 4;

// An image button drawn with the style named after its label (or `style`); without an
// image the label is its caption.
bool ImageButton(const eng::Rect& r, const eng::AssetRef<eng::Texture>& image, const char* label,
                 const char* style = nullptr) {
    const char* s = style ? style : label;
    return image ? gui::Button(r, image.get(), s) : gui::Button(r, label, s);
}
// The same for a box; `caption` is drawn when there is no image.
void ImageBox(const eng::Rect& r, const eng::AssetRef<eng::Texture>& image, const char* style,
              std::string_view caption) {
    if (image) {
        gui::Box(r, image.get(), style);
    } else {
        gui::Box(r, caption, style);
    }
}
}  // namespace

template <class T>
void Title::ReflectTitle(eng::Reflector<T>& r) {
    ENG_FIELDS(r, tip, goToScene, goToScene2, spawnPointName, characterDatabase, modelPosition, characterUiSize, title,
               pause, start, load, exit, next, over, rose, rose2, x, kr, kn, fontStyle, skin, gameName, page, saveSlot,
               charName, charSelect, maxChar, charData, showingModel);
    ENG_METHODS(r, SwitchModel, NewGame, LoadData);
}

// The values follow the field order of Variant: first slot, title top, name box, gated third
// button, hero created here. The scene names are set in the body because members of the base class
// cannot stand in this initializer list.
TitleC::TitleC() : Title({0, 50, {80, 100, 300, 360}, true, true}) {
    goToScene = "Classroom";
    goToScene2 = "Mall";
}
void TitleC::Reflect(eng::Reflector<TitleC>& r) {
    ReflectTitle(r);
}

TitleR::TitleR() : Title({3, 100, {80, 80, 300, 300}, false, false}) {
    goToScene = "Rose";
    goToScene2 = "Title";
}
void TitleR::Reflect(eng::Reflector<TitleR>& r) {
    ReflectTitle(r);
}

void Title::Start() {
    LeaveTravellersBehind(world());
    if (characterDatabase) charData = characterDatabase->GetComponent<CharacterDataC>();
    if (charData) {
        // This bounds the ">" button. Without a database maxChar keeps its set value, 1 by
        // default, so the choice cannot move past character 0.
        maxChar = int(charData->player.size());
    } else {
        world().log.Warning("Please assign Character Database");
    }
    if (!modelPosition) modelPosition = &gameObject();
}

// ---- Actions ----

void Title::SwitchModel() {
    // The old model goes before the checks, so a character without a model shows nothing instead
    // of its predecessor. The reference is cleared because the returns below would otherwise leave
    // it on a destroyed object.
    if (showingModel) world().Destroy(*showingModel);
    showingModel = nullptr;
    if (!charData || !charData->Has(charSelect)) return;
    const PlayerData& chosen = charData->player[size_t(charSelect)];
    if (!chosen.characterSelectModel) return;
    eng::Transform& at = modelPosition ? modelPosition->transform() : transform();
    showingModel = world().Instantiate(chosen.characterSelectModel, at.position(), at.rotation());
}

void Title::NewGame() {
    auto& store = world().Get<eng::PrefStore>();
    // Slot, load flag and story record are set before the hero is made, so its components already
    // find the new game's values when they are created.
    store.SetInt("SaveSlot", saveSlot);
    store.SetInt("Loadgame", 0);
    HeroRecord::Of(world()).NewGame(world());  // the story starts again
    if (variant_.createsHero) {
        // Without a database the template is empty. The result is tested before use, and the scene
        // load follows either way.
        eng::TemplateRef hero = charData ? charData->HeroTemplate(charSelect) : eng::TemplateRef{};
        eng::GameObject* made = world().Instantiate(hero, transform().position(), transform().rotation());
        if (StatusC* status = made ? made->GetComponent<StatusC>() : nullptr) {
            // SpawnPlayerC looks for an object of this name when it finds the hero in the next
            // scene.
            status->spawnPointName = spawnPointName;
            status->playerID = charSelect;
            status->characterName = charName;
        }
    } else {
        // The first scene's spawner makes the hero; it takes the typed name from here.
        SpawnPlayerC::newHeroName = charName;
    }
    world().LoadScene(goToScene);
}

std::string Title::Unloadable(int slot) const {
    const auto& store = world().Get<eng::PrefStore>();
    const int id = store.GetInt(SlotKey("ID", slot));
    // This also covers a missing database, which lets LoadData use charData without a test of its
    // own.
    if (!charData || !charData->HeroTemplate(id)) return "This save names a character the game does not know";
    // The start-up scene (the first of the build) and the title are no places to play.
    const int scene = store.GetInt(SlotKey("Scene", slot));
    const auto& scenes = world().buildScenes();
    // The order matters: negative numbers are ruled out before the cast, and the size is tested
    // before the list is indexed. With five scenes, 1 to 4 pass unless the number names the active
    // scene, while 5 is refused without reading scenes[5].
    if (scene <= 0 || size_t(scene) >= scenes.size() || scenes[size_t(scene)] == world().activeScene())
        return "This save names a scene the game does not have";
    return {};
}

void Title::LoadData() {
    // The check comes before the first SetInt, so a refusal leaves the stored slot and load flag
    // as they were.
    if (std::string why = Unloadable(saveSlot); !why.empty()) {
        world().log.Warning("Slot " + std::to_string(saveSlot) + " cannot be loaded: " + why);
        notice_ = std::move(why);
        // Unscaled time keeps the notice running whatever the time scale is: set at 100.0, it is
        // gone at 104.0.
        noticeUntil_ = world().time.unscaledTimeExact + kNoticeSeconds;
        page = kMain;
        return;
    }
    auto& store = world().Get<eng::PrefStore>();
    store.SetInt("SaveSlot", saveSlot);
    // The counterpart of the 0 that NewGame writes under the same key.
    store.SetInt("Loadgame", 10);
    eng::TemplateRef hero = charData->HeroTemplate(store.GetInt(SlotKey("ID", saveSlot)));
    eng::GameObject* made = world().Instantiate(hero, transform().position(), transform().rotation());
    if (StatusC* status = made ? made->GetComponent<StatusC>() : nullptr) status->spawnPointName = spawnPointName;
    // Makes PlaceArrivingHero return before it moves the hero, so the spawn point name set above
    // does not place it while this flag stands.
    SpawnPlayerC::onLoadGame = true;
    world().LoadScene(goToScene);
}

bool Title::Occupied(int slot) const {
    return world().Get<eng::PrefStore>().GetInt(SlotKey("PreviousSave", slot)) > 0;
}

void Title::ChooseSlot(int slot, int nextPage) {
    saveSlot = slot;
    page = nextPage;
    // The model is made on entering the name page, so the page opens with the current character on
    // show.
    if (nextPage == kName) SwitchModel();
}

// ---- Pages ----

void Title::OnGUI() {
    SettingsWindow& settings = SettingsWindow::Of(world());
    // An open settings window takes the whole pass; the title's own buttons are not drawn and
    // cannot be pressed behind it.
    if (settings.open()) return settings.OnGUI();
    gui::Navigable();
    // Remembered so that the skin can be put back at the end. The Draw methods return into this
    // function, so their early exits do not skip that step.
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    const float w = eng::gui::ScreenSize().x, h = eng::gui::ScreenSize().y;
    switch (page) {
        case kMain:
            DrawMain(w);
            break;
        case kTip:
            DrawTip(w, h);
            break;
        case kNewGame:
            DrawSlots(w, false);
            break;
        case kLoad:
            DrawSlots(w, true);
            break;
        case kOverwrite:
            DrawOverwrite(w);
            break;
        case kName:
            DrawName(w);
            break;
        default:
            break;
    }
    // Expiry is handled before drawing, so an outdated notice is not shown for one more pass.
    if (!notice_.empty() && world().time.unscaledTimeExact >= noticeUntil_) notice_.clear();
    if (!notice_.empty()) gui::Label({w / 2 - 300, 20, 600, 50}, notice_, "notice");
    gui::SetSkin(&previous);
}

void Title::DrawMain(float w) {
    ImageBox({w / 2 - 300, variant_.titleY, 600, 150}, title, "title", gameName);
    if (gui::Button({w - 200, 20, 180, 56}, "Settings")) SettingsWindow::Of(world()).Open();
    // A press only sets page. The switch in OnGUI has already chosen for this pass, so the new
    // page appears with the next one.
    if (ImageButton({w / 2 - 200, 350, 300, 100}, start, "Start Game")) page = kNewGame;
    if (ImageButton({w / 2 - 140, 450, 300, 100}, load, "Load Game")) page = kLoad;
    const eng::Rect third{w / 2 - 80, 550, 300, 100};
    // A variant without the gate does not read "School" at all; its third button works from the
    // start.
    if (!variant_.schoolGatesThirdButton) {
        if (ImageButton(third, exit, "How to Play")) world().LoadScene(goToScene2);
    } else if (world().Get<eng::PrefStore>().GetInt("School") > 0) {
        if (ImageButton(third, rose, "How to Play")) world().LoadScene(goToScene2);
    } else {
        // Shown but inert until the school has been reached.
        ImageButton(third, rose2, "How to Play", "How to Play locked");
    }
}

void Title::DrawTip(float w, float h) {
    ImageBox({w / 2 - 250, 115, 400, 400}, tip, "tip", "");
    if (gui::Button({w - 280, h - 150, 250, 90}, "Back")) page = kMain;
}

std::string Title::SlotCaption(int slot, bool loading) const {
    const auto& store = world().Get<eng::PrefStore>();
    if (Occupied(slot))
        return store.GetString(SlotKey("Name", slot)) + "\nLevel " +
               std::to_string(store.GetInt(SlotKey("PlayerLevel", slot)));
    // Counts from 1 within the variant's own range: with firstSlot 3, slot 4 reads "SLOT 2".
    return loading ? "NO SAVE" : "SLOT " + std::to_string(slot - variant_.firstSlot + 1);
}

void Title::DrawSlots(float w, bool loading) {
    gui::Box({w / 2 - 250, 170, 500, 400}, "");
    const eng::Rect close = loading ? eng::Rect{w / 2 + 200, 170, 90, 90} : eng::Rect{w / 2 + 185, 175, 90, 90};
    if (ImageButton(close, x, "X")) {
        page = kMain;
        // Leaving at once keeps a slot button in the same pass from replacing the page just set.
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const int slot = variant_.firstSlot + i;
        const bool occupied = Occupied(slot);
        // The rows start at 205, 315 and 425. The button has to be drawn before `continue` can
        // skip to the next row, so all three appear unless one is pressed.
        if (!gui::Button({w / 2 - 200, 205 + 110 * float(i), 400, 100}, SlotCaption(slot, loading), fontStyle))
            continue;
        if (loading) {
            // A free slot on the load page does nothing.
            if (occupied) {
                // LoadData takes its slot from saveSlot, so this has to come first.
                saveSlot = slot;
                LoadData();
            }
        } else {
            ChooseSlot(slot, occupied ? kOverwrite : kName);
        }
        return;
    }
}

void Title::DrawOverwrite(float w) {
    ImageBox({w / 2 - 150, 100, 400, 180}, over, "OVERWRITE?", "OVERWRITE?");
    // saveSlot was set when the occupied slot was pressed; passing it again reaches the name page
    // through ChooseSlot, which also makes the model. The old save is not touched here, as NewGame
    // is the first to write to the store.
    if (gui::Button({w / 2 - 150, 300, 100, 40}, "Yes")) ChooseSlot(saveSlot, kName);
    if (gui::Button({w / 2 + 120, 300, 100, 40}, "No")) page = kMain;
}

void Title::DrawName(float w) {
    ImageBox(variant_.nameBox, pause, "Enter Your Name", "Enter Your Name");
    // The description needs a valid character, but the name field and the buttons below are drawn
    // without one too.
    if (charData && charData->Has(charSelect)) {
        const PlayerData& chosen = charData->player[size_t(charSelect)];
        const std::string* lines[4] = {&chosen.description.textLine1, &chosen.description.textLine2,
                                       &chosen.description.textLine3, &chosen.description.textLine4};
        for (int i = 0; i < 4; ++i) gui::Label({100, 200 + 30 * float(i), 300, 40}, *lines[i], "description");
        if (chosen.guiDescription) gui::DrawTexture({w / 2 + 750, 280, 350, 350}, chosen.guiDescription.get());
    }
    // Drawn before "Done", so text entered in this pass is already in charName when NewGame reads
    // it.
    gui::TextField({120, 140, 220, 40}, charName);
    if (ImageButton({w / 2 - 180, 400, 300, 148}, next, "Done")) {
        NewGame();
        // After NewGame has asked for the load, the arrows must not change the character or make
        // another model.
        return;
    }
    // The button stands left of &&, so it is drawn even at character 0, where a press does
    // nothing. With the operands swapped it would vanish there.
    if (ImageButton({w / 2 - 450, 380, 150, 150}, kr, "<") && charSelect > 0) {
        --charSelect;
        SwitchModel();
    }
    // With three characters the choice stops at 2, the last index.
    if (ImageButton({w / 2 + 250, 380, 150, 150}, kn, ">") && charSelect < maxChar - 1) {
        ++charSelect;
        SwitchModel();
    }
}

}  // namespace game

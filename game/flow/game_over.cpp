/*
 * Runs the time between the hero's death and either a new hero or the title. Start launches a
 * routine that, after the delay, raises the menu flag or activates the canvas panel, and OnGUI
 * draws from that flag and the advert service's state. LoadData picks a template and a place,
 * makes the hero, fills it from the death snapshot and then destroys this object. QuitGame loads
 * the title instead. The variant row decides the differences, so the steps are written once.
 */
#include "game/flow/game_over.h"

#include <vector>

#include "engine/core/world.h"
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
#include "game/flow/character_data.h"
#include "game/flow/retry_point.h"
#include "game/flow/spawn_player.h"

namespace game {

namespace gui = eng::gui;

namespace {
constexpr float kLift = 0.3f;

// The rows a partial retry restores: the statistics with name and character, and the quest tables.
bool StatisticsOrQuests(const std::string& key) {
    return key.starts_with("Player") || key.starts_with("Quest") || key == "Name" || key == "ID";
}
}  // namespace

// The body can stay out of the header because its callers, the two Reflect functions below, are in
// this same file; a call from another source file would not link.
template <class T>
void GameOver::ReflectGameOver(eng::Reflector<T>& r) {
    ENG_FIELDS(r, delay, player, characterDatabase, menu, lastPosition, mainCam, oldPlayer, skin);
    ENG_METHODS(r, LoadData, QuitGame);
}

void GameOverC::Reflect(eng::Reflector<GameOverC>& r) {
    ReflectGameOver(r);
    ENG_FIELDS(r, useLegacyUi, canVasUI, gameover, load, exit);
}

void GaneOverNoLoadDatabase::Reflect(eng::Reflector<GaneOverNoLoadDatabase>& r) {
    ReflectGameOver(r);
}

void GameOver::Start() {
    StartRoutine(ShowAfterDelay());
}

eng::Routine GameOver::ShowAfterDelay() {
    co_await eng::Wait(delay);
    if (!variant_.canvasAndAdvert) {
        menu = true;
        co_return;
    }
    // An unset canvas falls back to the menu, so there is something to choose from. With the
    // canvas up, `menu` stays false and OnGUI draws nothing but the advert.
    if (useLegacyUi || !canVasUI) {
        menu = true;
    } else {
        canVasUI->SetActive(true);
    }
    world().Get<eng::AdvertService>().ShowInterstitial();
}

// ---- Retry ----

eng::TemplateRef GameOver::HeroTemplate() const {
    const int id = world().Get<eng::PrefStore>().GetInt("TempID");
    eng::GameObject* source = characterDatabase.empty() ? nullptr : world().templates().TryGet(characterDatabase).get();
    const auto* database = source ? source->GetComponent<CharacterDataC>() : nullptr;
    // A database without a hero for this number is logged before `player` is used; an empty path
    // or a template that is not found leads to `player` without a warning.
    if (database && database->HeroTemplate(id)) return database->HeroTemplate(id);
    if (database) world().log.Warning("No hero for character " + std::to_string(id) + "; retrying with Player");
    return player;
}

// Tries the most specific place first: the recorded point, the named spawn point, the spawner
// component, and last this object's own position, so there is always an answer.
eng::Vec3 GameOver::RetryPosition() {
    if (auto recorded = RetryPoint::InActiveScene(world())) return *recorded;
    if (eng::GameObject* point = world().Find("PlayerSpawnPointC")) return point->transform().position();
    if (auto* spawner = world().FindObjectOfType<SpawnPlayerC>()) return spawner->transform().position();
    return transform().position();
}

void GameOver::LoadData() {
    // Done before the hero is looked for, so the panel goes whether or not a new hero is needed.
    if (canVasUI) world().Destroy(*canVasUI);
    oldPlayer = FindHero(world());
    if (!oldPlayer) {
        lastPosition = RetryPosition() + eng::Vec3(0, kLift, 0);
        eng::GameObject* hero = world().Instantiate(HeroTemplate(), lastPosition, transform().rotation());
        // With no hero made, this object is kept, so a menu that was up stays and Retry can be
        // pressed again.
        if (!hero) return;
        // Both branches read the same snapshot for the same purpose; the second passes a filter
        // that lets through only the keys StatisticsOrQuests accepts.
        if (variant_.restoresAll) {
            HeroRecord::Of(world()).Read(world(), *hero, RecordForm::Temp(), RecordPurpose::Retry);
        } else {
            HeroRecord::Of(world()).Read(world(), *hero, RecordForm::Temp(), RecordPurpose::Retry, StatisticsOrQuests);
        }
        mainCam = world().FindWithTag(tags::kMainCamera);
        // The minimap camera followed the old hero and needs the new one as its target. Each link
        // is tested, so a scene without a minimap still completes the retry.
        if (eng::GameObject* minimap = world().FindWithTag(tags::kMinimap))
            if (auto* onOff = minimap->GetComponent<MinimapOnOffC>(); onOff && onOff->minimapCam)
                if (auto* cam = onOff->minimapCam->GetComponent<MinimapCameraC>()) cam->target = hero;
    }
    world().Destroy(gameObject());
}

void GameOver::QuitGame() {
    if (canVasUI) world().Destroy(*canVasUI);
    LeaveTravellersBehind(world());
    // The time scale belongs to the world, so a slowed or stopped value would otherwise carry over
    // into the title.
    world().time.timeScale = 1;
    world().LoadScene("Title");
}

// ---- Menu ----

void GameOver::OnGUI() {
    // Tested apart from `menu`, because an advert can be showing over the canvas panel while
    // `menu` is false.
    const bool advert = variant_.canvasAndAdvert && world().Get<eng::AdvertService>().showing();
    if (!menu && !advert) return;
    gui::Navigable();
    // Kept so that the last line can put it back; otherwise whatever is drawn later in the pass
    // would take on this screen's skin.
    const eng::GuiSkin& previous = gui::skin();
    if (skin) gui::SetSkin(skin.get());
    // The card sits over the menu and takes the clicks until it is closed or runs out.
    if (advert) {
        DrawAdvertCard(world(), nullptr);
    } else {
        DrawMenu();
    }
    gui::SetSkin(&previous);
}

void GameOver::DrawMenu() {
    const float w = eng::gui::ScreenSize().x, h = eng::gui::ScreenSize().y;
    // Clicks are only noted while drawing and acted on after the last control, since LoadData
    // destroys this object and QuitGame leaves the scene.
    bool retry = false, quit = false;
    if (variant_.imageMenu) {
        const eng::Rect box{w / 2 - 200, h / 2 - 300, 400, 260};
        // On a 1280x720 screen Retry covers 300 to 383 down and Quit Game 400 to 483, both from
        // 520 to 820 across.
        const eng::Rect retryAt{w / 2 - 120, h / 2 - 60, 300, 83}, quitAt{w / 2 - 120, h / 2 + 40, 300, 83};
        // Without images the styles carry the look and the words are the captions.
        if (gameover) {
            gui::Box(box, gameover.get(), "Game Over");
        } else {
            gui::Box(box, "Game Over", "Game Over");
        }
        retry = load ? gui::Button(retryAt, load.get(), "Retry") : gui::Button(retryAt, "Retry", "Retry");
        quit = exit ? gui::Button(quitAt, exit.get(), "Quit Game") : gui::Button(quitAt, "Quit Game", "Quit Game");
    } else {
        gui::Box({w / 2 - 200, h / 2 - 120, 400, 260}, "Game Over");
        retry = gui::Button({w / 2 - 150, h / 2 - 80, 300, 80}, "Retry");
        quit = gui::Button({w / 2 - 150, h / 2 + 20, 300, 80}, "Quit Game");
    }
    if (retry) {
        LoadData();
    } else if (quit) {
        QuitGame();
    }
}

}  // namespace game

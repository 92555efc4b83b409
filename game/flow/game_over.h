#pragma once
// The game-over screen: created after the hero's death (the hero's death body carries
// it), it waits `delay` seconds and then offers "Retry" (a new hero made from the death
// snapshot, the "Temp" keys) or "Quit Game" (back to the title).
//
// Two variants share this implementation and differ in their row:
//
//                     GameOverC                              GaneOverNoLoadDatabase
//   after the delay   the menu, or canVasUI when set         the menu only, no advert
//                     (unless useLegacyUi); an advert
//   menu              image boxes with styles; box at        text box at h/2 - 120; text buttons
//                     h/2 - 300; buttons 300x83 at           300x80 at (w/2 - 150, h/2 - 80)
//                     (w/2 - 120, h/2 - 60) and h/2 + 40     and h/2 + 20
//   retry restores    the whole snapshot: statistics, cash,  statistics and quests; the rest is
//                     bags, equipment, quests, skills        the template's
//
// Both keep the dead hero's name and character ("TempName", "TempID"): the template is
// character "TempID" of `characterDatabase`, or `player` when that has none. The new
// hero stands 0.3 above the position a check point or save recorded in this scene
// during this run, otherwise at the scene's spawn point; hit points and mana start full.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class Texture;
class GuiSkin;
}  // namespace eng

namespace game {

class GameOver : public eng::Component {
public:
    struct Variant {
        bool canvasAndAdvert;  // GameOverC: a canvas panel may replace the menu; an advert is shown
        bool imageMenu;        // image boxes and buttons with styles, else plain text ones
        bool restoresAll;      // the whole snapshot, else statistics and quests
    };

    float delay = 3;          // seconds of game time before the menu
    eng::TemplateRef player;  // hero made on retry when the database has none for "TempID"
    // Path of the template carrying CharacterDataC, where the hero of "TempID" is found.
    // Looked up at the retry: the heroes' templates lead to this component through their
    // death body, so a reference here would make a hero's template contain itself.
    std::string characterDatabase;
    bool menu = false;                    // the menu is shown
    eng::Vec3 lastPosition{0, 0, 0};      // where the last retry put the hero
    eng::Ref<eng::GameObject> mainCam;    // the camera found on retry
    eng::Ref<eng::GameObject> oldPlayer;  // the hero found on retry, if one was still there
    eng::AssetRef<eng::GuiSkin> skin;     // holds "Game Over", "Retry", "Quit Game"; unset: the pass's
    // GameOverC's own (its scene data sets them):
    bool useLegacyUi = false;                          // the menu even when a canvas is set
    eng::Ref<eng::GameObject> canVasUI;                // retained-widget panel shown instead of the menu
    eng::AssetRef<eng::Texture> gameover, load, exit;  // the menu's box and buttons

    void Start() override;
    void OnGUI() override;
    // Retry: a new hero from the death snapshot, then this object goes. With a hero
    // still there, only this object goes.
    void LoadData();
    // Back to the title: the camera and whatever travels from scene to scene go too.
    void QuitGame();

    const Variant& variant() const { return variant_; }

protected:
    explicit GameOver(const Variant& variant) : variant_(variant) {}
    template <class T>
    static void ReflectGameOver(eng::Reflector<T>& r);

private:
    eng::Routine ShowAfterDelay();
    eng::TemplateRef HeroTemplate() const;
    eng::Vec3 RetryPosition();
    void DrawMenu();
    Variant variant_;
};

class GameOverC : public GameOver {
public:
    GameOverC() : GameOver({true, true, true}) {}
    static void Reflect(eng::Reflector<GameOverC>& r);
};

class GaneOverNoLoadDatabase : public GameOver {
public:
    GaneOverNoLoadDatabase() : GameOver({false, false, false}) {}
    static void Reflect(eng::Reflector<GaneOverNoLoadDatabase>& r);
};

}  // namespace game

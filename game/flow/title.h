#pragma once
// The title screen: a new game (slot, name and character), or a saved game loaded from
// one of three slots. The pages form a small state machine:
//   0 main -> 2 new game -> 4 "OVERWRITE?" (occupied slot) -> 5 name -> new game
//             2 new game -> 5 name (free slot) -> new game
//   0 main -> 3 load -> the save store of the created hero loads the slot
//   "X", "No" and "Back" return to page 0; page 1 (tip) shows only when `page` starts at 1.
//
// Two variants share this implementation and differ in their row:
//
//                       TitleC                                  TitleR
//   slots               0 1 2                                   3 4 5
//   goToScene           "Classroom"                             "Rose"
//   goToScene2          "Mall"                                  "Title"
//   third main button   "School" > 0: rose loads goToScene2;    exit loads goToScene2
//                       otherwise rose2, inert
//   title image top     50                                      100
//   name box            (80, 100) 300x360                       (80, 80) 300x300
//   new game            makes the chosen character's hero with  leaves the hero to the first scene's
//                       the typed name and character number     spawner, which gives it the typed name
//
// A slot is shown as occupied when "PreviousSave" + n is above 0 ("Name" + n, "Level "
// and "PlayerLevel" + n). A saved character number the database lacks, or a saved scene
// outside the build list, makes the slot unloadable: the title says so and stays.
#include <string>
#include <string_view>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/style.h"

namespace eng {
class Texture;
class GuiSkin;
}  // namespace eng

namespace game {

class CharacterDataC;

class Title : public eng::Component {
public:
    struct Variant {
        int firstSlot;                // the three buttons are firstSlot .. firstSlot + 2
        float titleY;                 // the title image's top
        eng::Rect nameBox;            // the "Enter Your Name" box
        bool schoolGatesThirdButton;  // TitleC: "School" above 0 enables it
        bool createsHero;             // TitleC makes the hero; TitleR leaves it to the spawner
    };
    enum Page { kMain = 0, kTip = 1, kNewGame = 2, kLoad = 3, kOverwrite = 4, kName = 5 };

    eng::AssetRef<eng::Texture> tip;                   // picture of the tip page
    std::string goToScene;                             // first game scene
    std::string goToScene2;                            // scene of the third main-page button
    std::string spawnPointName = "PlayerSpawnPointC";  // where the new hero is sent
    eng::Ref<eng::GameObject> characterDatabase;       // the object carrying CharacterDataC
    eng::Ref<eng::GameObject> modelPosition;           // where the display model stands; this object when unset
    eng::Vec2 characterUiSize{400, 460};               // kept for scene data; not read
    eng::AssetRef<eng::Texture> title, pause, start, load, exit, next, over, rose, rose2, x, kr, kn;
    eng::AssetRef<eng::GuiStyle> fontStyle;  // slot buttons and labels
    eng::AssetRef<eng::GuiSkin> skin;        // holds the image buttons' styles; unset: the pass's
    std::string gameName;                    // drawn in the "title" style when `title` has no image
    int page = kMain;
    int saveSlot = 0;
    std::string charName = "PLAYER";
    int charSelect = 0;
    int maxChar = 1;  // the database's length from the first frame
    eng::Ref<CharacterDataC> charData;
    eng::Ref<eng::GameObject> showingModel;

    void Start() override;
    void OnGUI() override;

    // Shows the chosen character's display model in place of the one shown.
    void SwitchModel();
    // Starts a new game in `saveSlot` with the typed name and the chosen character.
    void NewGame();
    // Loads `saveSlot`: makes the saved character's hero, whose save store reads the slot
    // on its first frame. An unloadable slot shows why and changes nothing.
    void LoadData();

    const Variant& variant() const { return variant_; }
    // The line shown on the title for a moment (an unloadable slot).
    const std::string& notice() const { return notice_; }

protected:
    explicit Title(const Variant& variant) : variant_(variant) {}
    template <class T>
    static void ReflectTitle(eng::Reflector<T>& r);

private:
    void DrawMain(float w);
    void DrawTip(float w, float h);
    void DrawSlots(float w, bool loading);
    void DrawOverwrite(float w);
    void DrawName(float w);
    bool Occupied(int slot) const;
    std::string SlotCaption(int slot, bool loading) const;
    // Why slot `slot` cannot be loaded, or empty text when it can.
    std::string Unloadable(int slot) const;
    void ChooseSlot(int slot, int nextPage);

    Variant variant_;
    std::string notice_;
    double noticeUntil_ = 0;
};

class TitleC : public Title {
public:
    TitleC();
    static void Reflect(eng::Reflector<TitleC>& r);
};

class TitleR : public Title {
public:
    TitleR();
    static void Reflect(eng::Reflector<TitleR>& r);
};

}  // namespace game

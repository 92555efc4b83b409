#pragma once
// Heads-up displays of a character's StatusC: hit points, mana, experience, level and
// name. HealthBarCanvasC (the hero) and HealthBarCanvasA (a party member) drive
// retained widgets; HealthBarC draws the hero's in the immediate-mode pass. A maximum
// of 0 shows an empty bar.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {
class GuiStyle;
class Image;
class Text;
class Texture;
}  // namespace eng

namespace game {

class StatusC;

// The shared behaviour of the two retained displays, every frame: the hit point and
// mana fills slide toward their fractions at one full bar per second of unscaled time
// (so they move while paused), the experience fill is set directly, and the texts
// show level, "health/maxHealth", "mana/maxMana" and the name. The tracked character
// is found by tag when unset; once it is gone (or none was found) the display removes itself.
class HealthBarCanvas : public eng::Component {
public:
    eng::Ref<eng::Image> hpBar, mpBar, expBar;             // fill images; each optional
    eng::Ref<eng::Text> hpText, mpText, lvText, nameText;  // text widgets; each optional
    eng::Ref<eng::GameObject> player;                      // the tracked character

    void Update() override;

protected:
    template <class T>
    static void ReflectBars(eng::Reflector<T>& r) {
        ENG_FIELDS(r, hpBar, mpBar, expBar, hpText, mpText, lvText, nameText);
    }

private:
    virtual std::string_view TrackedTag() const = 0;
    struct Shown {
        int a = 0, b = 0;
        bool set = false;
    };
    // Writes "a/b" (or "a" when `single`) into the text when the numbers changed.
    static void Show(const eng::Ref<eng::Text>& text, Shown& shown, int a, int b, bool single);
    eng::Ref<StatusC> stat_;
    bool tracked_ = false;  // a character was tracked: its loss removes the display
    Shown level_, hp_, mp_;
};

class HealthBarCanvasC : public HealthBarCanvas {
public:
    eng::Ref<eng::Image> lvlup;  // level-up image; not driven
    static void Reflect(eng::Reflector<HealthBarCanvasC>& r);

private:
    std::string_view TrackedTag() const override;  // "Player"
};

class HealthBarCanvasA : public HealthBarCanvas {
public:
    eng::Ref<eng::Image> portrait;  // not driven
    bool dest = true;               // not read
    std::string nametag = "Ally";   // tag the tracked party member is found by
    static void Reflect(eng::Reflector<HealthBarCanvasA>& r);

private:
    std::string_view TrackedTag() const override { return nametag; }
};

// The hero's display drawn from textures in every interface pass while the hero exists.
class HealthBarC : public eng::Component {
public:
    eng::AssetRef<eng::Texture> maxHpBar;  // frame
    eng::AssetRef<eng::Texture> hpBar, mpBar, expBar;
    eng::AssetRef<eng::Texture> expBarTrack;  // drawn dim at the full bar's width under the experience bar; optional
    std::string levelCaption;                 // drawn above the level number ("Lv"); empty: none
    eng::AssetRef<eng::GuiStyle> captionStyle;
    eng::Vec2 maxHpBarPosition{20, 20};  // pixels from the top-left
    eng::Vec2 hpBarPosition{152, 48};    // hit point bar and its text
    eng::Vec2 mpBarPosition{152, 71};    // mana bar and its text
    eng::Vec2 expBarPosition{152, 94};
    eng::Vec2 levelPosition{24, 86};
    int maxHpBarWidth = 310;  // frame size, pixels
    int maxHpBarHeigh = 115;
    int barHeight = 19;  // hit point and mana bars
    int expBarHeight = 8;
    eng::AssetRef<eng::GuiStyle> textStyle;    // the level
    eng::AssetRef<eng::GuiStyle> hpTextStyle;  // the bar texts
    float barMultiply = 1.6f;                  // pixels per percent of a full bar
    eng::Ref<eng::GameObject> player;          // the hero; found by tag "Player" while unset
    float hptext = 100;                        // width of the bar texts; barMultiply x 100 once created

    void Awake() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<HealthBarC>& r);

private:
    struct Caption {
        int a = 0, b = 0;
        bool set = false;
        std::string text;
    };
    static const std::string& Format(Caption& c, int a, int b, bool single);
    Caption level_, hp_, mp_;
};

}  // namespace game

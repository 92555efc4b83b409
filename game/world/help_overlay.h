#pragma once
// A small panel listing the controls: shown for the first seconds of play and
// toggled with F1 (the action "Help panel"). It follows the device in use: on a
// gamepad it lists the pad's buttons, and after a rebinding the keys as bound. Counts unscaled time; while a window pauses the game the panel is
// not drawn, so it never covers the window.
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace game {

class HelpOverlayC : public eng::Component {
public:
    std::string title = "Controls";
    std::vector<std::string> lines;  // one control per line, e.g. "WASD / arrows  move"
    // Shown instead of `lines` when the hero moves by clicking the ground.
    std::vector<std::string> clickLines = {"Click the ground   walk there", "Hold   keep walking",
                                           "Click a monster   fight it",    "J   attack",
                                           "1 - 3   skills",                "K   skill window",
                                           "C   status window",             "E   interact",
                                           "M   minimap"};
    // Shown instead of either while the on-screen controls are shown (touch screens).
    std::vector<std::string> touchLines = {"Stick (left)   move",          "Attack   hold to swing",
                                           "1 - 3   skills",               "Jump   jump",
                                           "Tap the [E] prompt   interact", "Skills, Status   the windows"};
    // Added to them for the stick scheme, whose camera turns by touch.
    std::string touchLookLine = "Drag the right side   turn the camera";
    float showSeconds = 8;           // shown this long from the first frame; 0: only on F1
    float width = 330;               // pixels
    float lineHeight = 22;           // pixels

    bool visible() const { return visible_; }
    // The lines drawn now: the scene's, or, on a gamepad or after a rebinding, the
    // bindings of the device in use.
    const std::vector<std::string>& shown() const { return shown_; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<HelpOverlayC>& r);

private:
    void ShowDeviceLines();

    std::vector<std::string> shown_;
    std::string helpLine_;
    int glyphsVersion_ = -1;
    bool stickHero_ = false;
    bool visible_ = false;
    double hideAt_ = 0;  // unscaled time when the first showing ends; 0 once F1 was used
};

}  // namespace game

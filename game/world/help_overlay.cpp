#include "game/world/help_overlay.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "game/control/mouse_move.h"
#include "game/core/hero.h"
#include "game/settings/settings.h"

namespace game {

void HelpOverlayC::Reflect(eng::Reflector<HelpOverlayC>& r) {
    ENG_FIELDS(r, title, lines, clickLines, touchLines, touchLookLine, showSeconds, width, lineHeight);
}

void HelpOverlayC::Start() {
    const bool clickHero = FindHeroComponent<CharacterMouseMoveC>(world()) != nullptr;
    if (!clickLines.empty() && clickHero) lines = clickLines;
    if (!touchLines.empty() && world().Get<eng::Input>().touchControlsShown()) {
        lines = touchLines;
        if (!clickHero && !touchLookLine.empty()) lines.push_back(touchLookLine);
    }
    stickHero_ = !clickHero;
    ShowDeviceLines();
    visible_ = showSeconds > 0;
    hideAt_ = world().time.unscaledTimeExact + showSeconds;
}

void HelpOverlayC::ShowDeviceLines() {
    const eng::Input& in = world().Get<eng::Input>();
    glyphsVersion_ = in.glyphsVersion();
    const ActionMap& map = Settings::Of(world()).actions();
    const eng::InputDevice device = in.lastDevice();
    if (device == eng::InputDevice::Gamepad) shown_ = map.HelpLines(device);
    else if (device == eng::InputDevice::Keyboard && stickHero_ && map.Customised(device)) shown_ = map.HelpLines(device);
    else shown_ = lines;
    const std::string key = in.Glyph("f1", device);
    helpLine_ = key.empty() ? std::string() : key + "  show or hide this help";
}

void HelpOverlayC::Update() {
    if (world().Get<eng::Input>().glyphsVersion() != glyphsVersion_) ShowDeviceLines();
    if (world().Get<eng::Input>().GetKeyDown("f1")) {
        visible_ = !visible_;
        hideAt_ = 0;  // the player has taken over
    } else if (hideAt_ > 0 && world().time.unscaledTimeExact >= hideAt_) {
        visible_ = false;
        hideAt_ = 0;
    }
}

void HelpOverlayC::OnGUI() {
    // A paused game belongs to the window that paused it: the panel steps aside (its
    // first showing still counts down) rather than cover the window's title.
    if (!visible_ || world().time.timeScale == 0) return;
    const float pad = 10;
    const float height = pad * 2 + lineHeight * float(shown_.size() + 2);
    // Top centre: clear of the status display (top left), the minimap (top right) and the
    // on-screen stick and buttons (bottom corners).
    const eng::Rect panel{(eng::gui::ScreenSize().x - width) / 2, 20, width, height};
    eng::gui::Box(panel, "");
    eng::gui::Label({panel.x + pad, panel.y + pad, width - 2 * pad, lineHeight}, title);
    float y = panel.y + pad + lineHeight * 1.5f;
    for (const std::string& line : shown_) {
        eng::gui::Label({panel.x + pad, y, width - 2 * pad, lineHeight}, line);
        y += lineHeight;
    }
    eng::gui::Label({panel.x + pad, y, width - 2 * pad, lineHeight}, helpLine_);
}

}  // namespace game

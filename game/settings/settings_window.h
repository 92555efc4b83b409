#pragma once
// The settings window, reached from the title and the pause menu: tabs for sound,
// display, camera, controls and touch, "Reset to defaults" and "Close". A change applies
// at once and is kept (settings.h). Drawn by whoever opened it, from its own OnGUI:
//   if (SettingsWindow::Of(world()).open()) { SettingsWindow::Of(world()).OnGUI(); return; }
// The window fits the screen at every interface scale: rows that do not fit are paged.
//
// Rebinding: a binding's button waits for the next key or mouse button (keyboard column)
// or gamepad button (gamepad column); Escape cancels. An input another action holds asks
// which action keeps it.
#include <optional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/input/sources.h"
#include "game/settings/action_map.h"

namespace eng {
class World;
}

namespace game {

class SettingsWindow : public eng::System {
public:
    enum class Tab { Sound, Display, Camera, Controls, Touch };

    explicit SettingsWindow(eng::World& world) : world_(world) {}
    static SettingsWindow& Of(eng::World& world);

    void Open();
    void Close();
    bool open() const { return open_; }
    Tab tab() const { return tab_; }

    // The window, inside the caller's interface pass.
    void OnGUI();

    // The touch layout editor took over the screen (TouchLayoutC draws it, then returns).
    bool editingTouchLayout = false;

    // The binding being waited for, and a question about one (for tests and the overlay).
    const Action* listening() const { return listening_; }
    const std::string& question() const { return question_; }
    const std::string& notice() const { return notice_; }

private:
    struct Layout {
        eng::Rect panel;
        float rowHeight = 34;
        int rowsPerPage = 1;
    };
    Layout Fit() const;
    void DrawTabs(const Layout& l);
    void DrawRows(const Layout& l);
    void DrawFooter(const Layout& l);
    void DrawListening(const Layout& l);
    void DrawQuestion(const Layout& l);
    void Capture();
    void Show(std::string notice);
    // The next row's rectangle, or nothing when it is on another page.
    std::optional<eng::Rect> Row(const Layout& l);
    // A row of a value with "<" and ">" around it; returns -1, 0 or +1.
    int Choice(const Layout& l, std::string_view label, const std::string& value);
    void Binding(const Layout& l, const Action& a);

    eng::World& world_;
    bool open_ = false;
    Tab tab_ = Tab::Sound;
    int page_ = 0, pages_ = 1;
    int row_ = 0;  // rows laid out so far in this pass
    const Action* listening_ = nullptr;
    eng::InputDevice listenDevice_ = eng::InputDevice::Keyboard;
    const Action* asking_ = nullptr;  // the action that asked for askSource_, which askOther_ holds
    const Action* askOther_ = nullptr;
    eng::InputSource askSource_;
    std::string question_, notice_;
    double noticeUntil_ = 0;
};

}  // namespace game

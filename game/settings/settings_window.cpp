/*
 * Draws the settings window afresh on each GUI pass and turns clicks into changes at once.
 * DrawRows lets the rows alter a copy of the values and hands it to Settings::Change only if it
 * differs. Rebinding moves through states: a binding button sets listening_, Capture passes the
 * awaited press to ActionMap::Bind, and an Ask sets asking_ until DrawQuestion has an answer.
 * While either is set, the tabs, rows and footer are disabled. Paging works by counting: every row
 * takes a number from row_, and only those that fall on page_ are drawn.
 */
#include "game/settings/settings_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/ui/gui.h"
#include "game/settings/settings.h"
#include "game/settings/touch_layout.h"

namespace game {

namespace gui = eng::gui;
using eng::InputDevice;
using eng::Rect;

namespace {

constexpr double kNoticeSeconds = 3;
constexpr float kPanelWidth = 780, kPanelHeight = 640, kHeader = 96, kFooter = 64;

constexpr std::array<std::pair<int, int>, 4> kWindowSizes = {{{1280, 720}, {1600, 900}, {1920, 1080}, {2560, 1440}}};
constexpr std::array<float, 5> kInterfaceScales = {0.75f, 1, 1.25f, 1.5f, 2};
constexpr std::array<float, 3> kRenderScales = {0.5f, 0.75f, 1};
// 0 stands for unlimited, so it comes last: ">" goes from 30 to 60 to unlimited, and "<" from
// unlimited back to 60.
constexpr std::array<int, 3> kFrameCaps = {30, 60, 0};
constexpr std::array<const char*, 4> kTextSpeedNames = {"Slow", "Normal", "Fast", "Instant"};
constexpr std::array<const char*, 5> kTabNames = {"Sound", "Display", "Camera", "Controls", "Touch"};

// The entry `dir` steps from the one nearest `current`, kept inside the list.
template <class T, size_t N, class Dist>
T Step(const std::array<T, N>& list, const T& current, int dir, Dist dist) {
    // Starting from the nearest entry lets a value that is not in the list be stepped too: a
    // window 1300 wide counts as 1280, so ">" gives 1600. On a tie the earlier entry wins.
    size_t nearest = 0;
    for (size_t i = 1; i < N; ++i)
        if (dist(list[i], current) < dist(list[nearest], current)) nearest = i;
    // Signed arithmetic, so a step down from the first entry gives -1 and is clamped to 0 instead
    // of wrapping round.
    const long i = std::clamp(long(nearest) + dir, 0L, long(N) - 1);
    return list[size_t(i)];
}

// Rounds to a whole multiple of `step`, so repeated clicks do not gather float error and odd
// values fall into line: 0.83 stepped up by 0.1 gives round(9.3) * 0.1 = 0.9.
float Stepped(float v, float step, float lo, float hi, int dir) {
    return std::clamp(std::round((v + step * float(dir)) / step) * step, lo, hi);
}

std::string Percent(float v) { return std::to_string(int(std::lround(v * 100))) + "%"; }
std::string OnOff(bool on) { return on ? "On" : "Off"; }
std::string Times(float v) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2fx", double(v));
    return text;
}

}  // namespace

SettingsWindow& SettingsWindow::Of(eng::World& world) { return world.Get<SettingsWindow>(); }

// Drops any half-finished rebinding and returns to the first page, but keeps the tab last used.
void SettingsWindow::Open() {
    open_ = true;
    page_ = 0;
    listening_ = nullptr;
    asking_ = nullptr;
}

void SettingsWindow::Close() {
    open_ = false;
    // Open does not clear this flag, and while it is set OnGUI draws nothing, so a leftover value
    // would hide the window the next time.
    editingTouchLayout = false;
    listening_ = nullptr;
    asking_ = nullptr;
}

void SettingsWindow::Show(std::string notice) {
    notice_ = std::move(notice);
    // Unscaled time, so the notice still runs out while the game is paused. A new notice replaces
    // the old one and starts its own three seconds.
    noticeUntil_ = world_.time.unscaledTimeExact + kNoticeSeconds;
}

SettingsWindow::Layout SettingsWindow::Fit() const {
    const eng::Vec2 screen = gui::ScreenSize();
    Layout l;
    const float w = std::min(kPanelWidth, screen.x - 16), h = std::min(kPanelHeight, screen.y - 16);
    l.panel = {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    // At least one row even on a tiny screen, because Row and the page count divide by this.
    l.rowsPerPage = std::max(1, int((h - kHeader - kFooter) / l.rowHeight));
    return l;
}

void SettingsWindow::OnGUI() {
    // open_ stays set during layout editing, so the window comes back as soon as the flag is
    // cleared.
    if (!open_ || editingTouchLayout) return;
    // The skin is put back on the last line, so a return added in between would leave the wrong
    // one set for whatever draws next.
    const eng::GuiSkin& previous = gui::skin();
    gui::SetSkin(nullptr);
    gui::Navigable();
    const Layout l = Fit();
    gui::Box(l.panel, "");
    gui::Label({l.panel.x, l.panel.y + 6, l.panel.width, 34}, "Settings", "title");
    if (listening_) {
        // Runs before `modal` is worked out, so a press that ends the wait or raises a question
        // already shows its result in this pass.
        Capture();
    }
    // While an input is awaited or a question is open, the window below only shows.
    const bool modal = listening_ || asking_;
    gui::SetEnabled(!modal);
    DrawTabs(l);
    DrawRows(l);
    DrawFooter(l);
    // Enabled again before the box on top is drawn, or the answer buttons of the question would be
    // dead.
    gui::SetEnabled(true);
    // Tests the pointer again instead of `modal`, since a binding button in DrawRows may have set
    // it during this very pass.
    if (listening_) DrawListening(l);
    else if (asking_) DrawQuestion(l);
    if (!notice_.empty() && world_.time.unscaledTimeExact >= noticeUntil_) notice_.clear();
    if (!notice_.empty())
        gui::Label({l.panel.x + 16, l.panel.y + l.panel.height - kFooter - 30, l.panel.width - 32, 28}, notice_,
                   "settingsNotice");
    gui::SetSkin(&previous);
}

void SettingsWindow::DrawTabs(const Layout& l) {
    const float w = (l.panel.width - 32) / float(kTabNames.size());
    for (size_t i = 0; i < kTabNames.size(); ++i) {
        const bool on = size_t(tab_) == i;
        if (gui::Button({l.panel.x + 16 + w * float(i), l.panel.y + 46, w - 6, 38}, kTabNames[i],
                        on ? "settingsTabOn" : "settingsTab")) {
            // The index is cast directly, so kTabNames must keep the order of the Tab values.
            tab_ = Tab(i);
            // Tabs differ in length, so a page number from one means nothing in another.
            page_ = 0;
        }
    }
}

// Takes the next row number and returns its place, or nothing when it belongs to another page.
// With 10 rows a page, row 12 lands on page 1 in slot 2. It has to be called for hidden rows as
// well, because the final count in row_ decides how many pages there are.
std::optional<Rect> SettingsWindow::Row(const Layout& l) {
    const int i = row_++;
    if (i / l.rowsPerPage != page_) return std::nullopt;
    const float y = l.panel.y + kHeader + l.rowHeight * float(i % l.rowsPerPage);
    return Rect{l.panel.x + 24, y, l.panel.width - 48, l.rowHeight - 4};
}

// Returns -1 or 1 for the arrow clicked, and 0 for no click or a row on another page. On/off rows
// test only for nonzero, so either arrow flips them.
int SettingsWindow::Choice(const Layout& l, std::string_view label, const std::string& value) {
    const std::optional<Rect> r = Row(l);
    if (!r) return 0;
    const float valueW = std::min(260.0f, r->width * 0.45f), x = r->x + r->width - valueW;
    gui::Label({r->x, r->y, r->width - valueW, r->height}, label, "settingsRow");
    int dir = 0;
    if (gui::Button({x, r->y, 40, r->height}, "<")) dir = -1;
    gui::Label({x + 40, r->y, valueW - 80, r->height}, value, "settingsValue");
    if (gui::Button({x + valueW - 40, r->y, 40, r->height}, ">")) dir = 1;
    return dir;
}

void SettingsWindow::Binding(const Layout& l, const Action& a) {
    const std::optional<Rect> r = Row(l);
    if (!r) return;
    ActionMap& map = Settings::Of(world_).actions();
    // Leaves room for the label and the clear button. On a panel 780 wide the row is 732, so (732
    // - 200) / 2 - 30 = 236 is capped at 220; a narrower panel shrinks both columns.
    const float col = std::min(220.0f, (r->width - 200) / 2 - 30);
    const float kbX = r->x + r->width - 2 * col - 40, padX = r->x + r->width - col;
    gui::Label({r->x, r->y, kbX - r->x, r->height}, a.label, "settingsRow");
    if (gui::Button({kbX, r->y, col, r->height}, map.Label(a, InputDevice::Keyboard))) {
        // The address can be kept across passes because `a` is an entry of the static action
        // table.
        listening_ = &a;
        listenDevice_ = InputDevice::Keyboard;
    }
    // Clears the keyboard binding; essential actions have none to clear.
    if (!a.essential && gui::Button({kbX + col + 2, r->y, 30, r->height}, "x")) {
        const ActionMap::Outcome o = map.Unbind(a, InputDevice::Keyboard);
        if (o.kind == ActionMap::Outcome::Kind::Refused) Show(o.message);
    }
    const std::string pad = map.Label(a, InputDevice::Gamepad);
    if (!a.rebindsPad) {
        gui::Label({padX, r->y, col, r->height}, pad, "settingsValue");
    } else if (gui::Button({padX, r->y, col, r->height}, pad)) {
        listening_ = &a;
        listenDevice_ = InputDevice::Gamepad;
    }
}

void SettingsWindow::DrawRows(const Layout& l) {
    // Numbering restarts on each pass; the heading and the rows below then count themselves.
    row_ = 0;
    Settings& settings = Settings::Of(world_);
    // A copy, so a click changes nothing in Settings until the comparison at the end.
    SettingValues v = settings.values();
    int d = 0;
    switch (tab_) {
        case Tab::Sound:
            // The assignment in the condition is meant: `d` keeps the direction for Stepped, and 0
            // skips the change.
            if ((d = Choice(l, "Master volume", Percent(v.masterVolume))))
                v.masterVolume = Stepped(v.masterVolume, 0.1f, 0, 1, d);
            if ((d = Choice(l, "Music", Percent(v.musicVolume)))) v.musicVolume = Stepped(v.musicVolume, 0.1f, 0, 1, d);
            if ((d = Choice(l, "Effects", Percent(v.effectsVolume))))
                v.effectsVolume = Stepped(v.effectsVolume, 0.1f, 0, 1, d);
            break;
        case Tab::Display: {
            if (Choice(l, "Fullscreen", OnOff(v.fullscreen))) v.fullscreen = !v.fullscreen;
            const std::string size = std::to_string(v.windowWidth) + " x " + std::to_string(v.windowHeight);
            if ((d = Choice(l, "Window size", size))) {
                // Compares widths alone, so a size of 1600 x 1000 counts as 1600 x 900 and ">"
                // leads to 1920 x 1080.
                const auto next = Step(kWindowSizes, std::pair{v.windowWidth, v.windowHeight}, d,
                                       [](auto a, auto b) { return std::abs(a.first - b.first); });
                v.windowWidth = next.first;
                v.windowHeight = next.second;
            }
            if ((d = Choice(l, "Interface scale", Percent(v.interfaceScale))))
                v.interfaceScale = Step(kInterfaceScales, v.interfaceScale, d, [](float a, float b) { return std::fabs(a - b); });
            // The names are indexed by the stored number, so their order must follow the TextSpeed
            // values.
            if ((d = Choice(l, "Text speed", kTextSpeedNames[size_t(std::clamp(v.textSpeed, 0, 3))])))
                v.textSpeed = std::clamp(v.textSpeed + d, 0, 3);
            if ((d = Choice(l, "Frame rate", v.frameCap > 0 ? std::to_string(v.frameCap) : "Unlimited")))
                v.frameCap = Step(kFrameCaps, v.frameCap, d, [](int a, int b) { return a == b ? 0 : 1 + std::abs(a - b); });
            if ((d = Choice(l, "Render scale", Percent(v.renderScale))))
                v.renderScale = Step(kRenderScales, v.renderScale, d, [](float a, float b) { return std::fabs(a - b); });
            break;
        }
        case Tab::Camera: {
            struct Device {
                const char* name;
                float SettingValues::*sensitivity;
                bool SettingValues::*invertX;
                bool SettingValues::*invertY;
            };
            static constexpr Device kDevices[] = {
                {"Mouse", &SettingValues::mouseSensitivity, &SettingValues::invertMouseX, &SettingValues::invertMouseY},
                {"Stick", &SettingValues::stickSensitivity, &SettingValues::invertStickX, &SettingValues::invertStickY},
                {"Touch", &SettingValues::touchSensitivity, &SettingValues::invertTouchX, &SettingValues::invertTouchY}};
            // The member pointers let one loop body serve all three devices, giving nine rows in a
            // fixed order.
            for (const Device& dev : kDevices) {
                const std::string name = dev.name;
                if ((d = Choice(l, name + " sensitivity", Times(v.*dev.sensitivity))))
                    v.*dev.sensitivity = Stepped(v.*dev.sensitivity, 0.25f, 0.25f, 3, d);
                if (Choice(l, name + ": invert horizontal", OnOff(v.*dev.invertX))) v.*dev.invertX = !(v.*dev.invertX);
                if (Choice(l, name + ": invert vertical", OnOff(v.*dev.invertY))) v.*dev.invertY = !(v.*dev.invertY);
            }
            break;
        }
        case Tab::Controls:
            // The heading uses up a row number like the others, so it appears on the first page
            // only.
            if (const std::optional<Rect> r = Row(l)) {
                // Same formula as in Binding; the two must change together or the headings drift
                // off their columns.
                const float col = std::min(220.0f, (r->width - 200) / 2 - 30);
                gui::Label({r->x, r->y, 200, r->height}, "Action", "settingsHeader");
                gui::Label({r->x + r->width - 2 * col - 40, r->y, col, r->height}, "Keyboard / mouse", "settingsHeader");
                gui::Label({r->x + r->width - col, r->y, col, r->height}, "Gamepad", "settingsHeader");
            }
            for (const Action& a : Actions()) Binding(l, a);
            break;
        case Tab::Touch: {
            if (Choice(l, "Floating stick", OnOff(v.floatingStick))) v.floatingStick = !v.floatingStick;
            if (Choice(l, "Left-handed", OnOff(v.leftHanded))) v.leftHanded = !v.leftHanded;
            if (const std::optional<Rect> r = Row(l)) {
                TouchLayoutC* layout = TouchLayoutC::Current(world_);
                gui::Label({r->x, r->y, r->width - 260, r->height},
                           layout ? "Stick and buttons" : "Stick and buttons (edit them in a game)", "settingsRow");
                // The rows may already be disabled under a question, so the former state is kept
                // and restored rather than simply set to true.
                const bool wasEnabled = gui::enabled();
                gui::SetEnabled(wasEnabled && layout);
                if (gui::Button({r->x + r->width - 260, r->y, 260, r->height}, "Edit layout") && layout) {
                    editingTouchLayout = true;
                    layout->BeginEditing();
                }
                gui::SetEnabled(wasEnabled);
            }
            break;
        }
    }
    // Known only after every row has been counted, and rounded up: the Controls tab's heading and
    // 20 actions at 10 a page make (21 + 9) / 10 = 3 pages.
    pages_ = std::max(1, (row_ + l.rowsPerPage - 1) / l.rowsPerPage);
    // Brings the page back into range when a taller panel or a shorter tab leaves fewer pages.
    page_ = std::min(page_, pages_ - 1);
    // Change applies everything, writes every row and raises the version, so it must not run on
    // passes where nothing was clicked.
    if (!(v == settings.values())) settings.Change(v);
}

void SettingsWindow::DrawFooter(const Layout& l) {
    const float y = l.panel.y + l.panel.height - kFooter + 10;
    // The reset button gives way to the pager and the close button on a narrow panel.
    const float resetW = std::min(240.0f, l.panel.width / 2 - 110 - 36);
    if (gui::Button({l.panel.x + 24, y, resetW, 44}, "Reset to defaults")) {
        // Takes effect at once, without a question. DrawRows has already compared its copy by now,
        // so old values cannot overwrite the reset.
        Settings::Of(world_).ResetToDefaults();
        Show("Every setting is back to its default");
    }
    if (pages_ > 1) {
        const float mid = l.panel.x + l.panel.width / 2;
        if (gui::Button({mid - 110, y, 44, 44}, "<")) page_ = std::max(0, page_ - 1);
        gui::Label({mid - 62, y, 124, 44}, "Page " + std::to_string(page_ + 1) + " / " + std::to_string(pages_),
                   "settingsValue");
        if (gui::Button({mid + 66, y, 44, 44}, ">")) page_ = std::min(pages_ - 1, page_ + 1);
    }
    if (gui::Button({l.panel.x + l.panel.width - 184, y, 160, 44}, "Close")) Close();
}

void SettingsWindow::Capture() {
    const eng::Input& in = world_.Get<eng::Input>();
    const std::optional<eng::InputSource> pressed = in.pressedSource();
    if (!pressed) return;
    const eng::InputSource escape = eng::InputSource::Key(eng::KeyFromName("escape"));
    const eng::InputSource start = eng::InputSource::Pad(eng::GamepadButtonFromName("start"));
    // Escape cancels for every action, so it cannot be assigned from this window. Start cancels
    // too, except while the pause menu action is being bound, which may want it.
    const bool cancel = *pressed == escape || (*pressed == start && listening_->id != "Menu");
    // A press on the other device is ignored and the wait goes on; only a cancel ends it.
    if (cancel || pressed->device() != listenDevice_) {
        if (cancel) listening_ = nullptr;
        return;
    }
    // Taken before listening_ is cleared, since the action is still needed for Bind and for the
    // question.
    const Action& a = *listening_;
    listening_ = nullptr;
    const ActionMap::Outcome o = Settings::Of(world_).actions().Bind(a, *pressed);
    if (o.kind == ActionMap::Outcome::Kind::Ask) {
        asking_ = &a;
        askOther_ = o.other;
        // The press is over by the time the player answers, so its source is kept for Resolve.
        askSource_ = *pressed;
        question_ = o.message;
    } else if (o.kind == ActionMap::Outcome::Kind::Refused) {
        Show(o.message);
    }
}

void SettingsWindow::DrawListening(const Layout& l) {
    const Rect box{l.panel.x + l.panel.width / 2 - 260, l.panel.y + l.panel.height / 2 - 70, 520, 140};
    gui::Box(box, "");
    const std::string what = listenDevice_ == InputDevice::Gamepad ? "a gamepad button" : "a key or mouse button";
    gui::Label({box.x + 16, box.y + 24, box.width - 32, 40}, "Press " + what + " for " + std::string(listening_->label),
               "settingsValue");
    gui::Label({box.x + 16, box.y + 76, box.width - 32, 34}, "Esc cancels", "settingsValue");
}

void SettingsWindow::DrawQuestion(const Layout& l) {
    const Rect box{l.panel.x + l.panel.width / 2 - 300, l.panel.y + l.panel.height / 2 - 90, 600, 180};
    gui::Box(box, "");
    gui::Label({box.x + 16, box.y + 20, box.width - 32, 60}, question_, "settingsValue");
    const float bw = (box.width - 48) / 2;
    // Empty means no click yet, which has to differ from false. The left button names the action
    // being bound and answers true; the right one names the present holder and answers false.
    std::optional<bool> answer;
    if (gui::Button({box.x + 16, box.y + 100, bw, 50}, asking_->label)) answer = true;
    if (gui::Button({box.x + 32 + bw, box.y + 100, bw, 50}, askOther_->label)) answer = false;
    if (!answer) return;
    const ActionMap::Outcome o = Settings::Of(world_).actions().Resolve(*asking_, askSource_, *answer);
    if (o.kind == ActionMap::Outcome::Kind::Refused) Show(o.message);
    // Cleared after a refusal as well: the question closes, the notice says why, and the bindings
    // stay as they were.
    asking_ = nullptr;
}

}  // namespace game

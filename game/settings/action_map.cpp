/*
 * Translates between a fixed table of actions and the live sources in eng::Input, which holds the
 * one working copy of what is bound. A press goes to Bind, which sets it, refuses it or answers
 * Ask; the caller settles an Ask with Resolve. Bind, Resolve and Unbind change things through Set,
 * which replaces one device's sources and has Save write the whole action to PrefStore. Load
 * brings the stored text back into Input, and ResetToDefaults drops both the live changes and the
 * stored keys.
 */
#include "game/settings/action_map.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <sstream>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"

namespace game {
namespace {

using Side = eng::Input::Side;
using Group = Action::Group;
using eng::InputDevice;
using eng::InputSource;

// The ids are part of the PrefStore keys, so renaming one leaves the player's stored binding for
// it unread. Pointers to these entries are handed out and compared by address, which works because
// the table lives as long as the program.
constexpr std::array<Action, 20> kActions = {{
    {"MoveForward", "Move forward", "Vertical", Side::Positive, Group::Play, true, false},
    {"MoveBack", "Move back", "Vertical", Side::Negative, Group::Play, true, false},
    {"MoveLeft", "Move left", "Horizontal", Side::Negative, Group::Play, true, false},
    {"MoveRight", "Move right", "Horizontal", Side::Positive, Group::Play, true, false},
    {"Attack", "Attack", "j"},
    {"Jump", "Jump", "Jump"},
    {"Interact", "Interact", "e"},
    {"Skill1", "Skill 1", "1"},
    {"Skill2", "Skill 2", "2"},
    {"Skill3", "Skill 3", "3"},
    {"LockOn", "Lock on", "Fire2"},
    {"Inventory", "Inventory", "i"},
    {"Skills", "Skill window", "k"},
    {"Status", "Status window", "c"},
    {"Quests", "Quest log", "q"},
    {"Minimap", "Minimap", "m"},
    {"Backlog", "Dialogue log", "l"},
    {"Help", "Help panel", "f1"},
    {"Menu", "Pause menu", "escape", Side::Positive, Group::Play, true},
    {"Confirm", "Confirm (menus)", "Submit", Side::Positive, Group::Menu, true},
}};

std::string Key(const Action& a) { return "Bind." + std::string(a.id); }

}  // namespace

std::span<const Action> Actions() { return kActions; }

const Action* FindAction(std::string_view id) {
    for (const Action& a : kActions)
        if (a.id == id) return &a;
    return nullptr;
}

std::vector<InputSource> ActionMap::Sources(const Action& a, InputDevice device) const {
    std::vector<InputSource> out;
    for (const InputSource& s : world_.Get<eng::Input>().Sources(a.binding, a.side))
        if (s.device() == device) out.push_back(s);
    return out;
}

std::string ActionMap::Label(const Action& a, InputDevice device) const {
    if (device == InputDevice::Gamepad && !a.rebindsPad) return "Left Stick";
    std::string out;
    for (const InputSource& s : Sources(a, device)) out += (out.empty() ? "" : " / ") + eng::SourceLabel(s);
    return out.empty() ? "-" : out;
}

// Returns the first holder in table order. Confirm is the only Menu action, so it can share an
// input with a Play action without a question.
const Action* ActionMap::Holder(const Action& a, InputSource source) const {
    for (const Action& other : kActions) {
        if (&other == &a || other.group != a.group) continue;
        for (const InputSource& s : Sources(other, source.device()))
            if (s == source) return &other;
    }
    return nullptr;
}

// Holder passes over `a` itself, so pressing an input it already has raises no question but does
// reduce it to that one: with W and Up bound, pressing W leaves W alone.
ActionMap::Outcome ActionMap::Bind(const Action& a, InputSource source) {
    if (source.device() == InputDevice::Gamepad && !a.rebindsPad)
        return {Outcome::Kind::Refused, &a, std::string(a.label) + " moves with the left stick"};
    if (const Action* other = Holder(a, source))
        return {Outcome::Kind::Ask, other,
                eng::SourceLabel(source) + " is bound to " + std::string(other->label) + ". Which action keeps it?"};
    Set(a, source.device(), {source});
    return {};
}

ActionMap::Outcome ActionMap::Resolve(const Action& a, InputSource source, bool newKeeps) {
    // The holder is looked up again rather than passed in, so the answer is judged against the
    // bindings as they are now.
    const Action* other = Holder(a, source);
    // If the old action keeps the input, the result is a default Outcome, whose kind is Bound
    // although nothing changed. If nobody holds the input any more, this is a plain Bind.
    if (!newKeeps || !other) return newKeeps ? Bind(a, source) : Outcome{};
    std::vector<InputSource> left = Sources(*other, source.device());
    std::erase(left, source);
    // Tested before either Set, so a refusal leaves both actions as they were.
    if (other->essential && left.empty())
        return {Outcome::Kind::Refused, other, std::string(other->label) + " cannot be left unbound"};
    Set(*other, source.device(), std::move(left));
    Set(a, source.device(), {source});
    return {};
}

// The four moving actions, whose pad side cannot be rebound, are all essential and so are refused
// here for both devices.
ActionMap::Outcome ActionMap::Unbind(const Action& a, InputDevice device) {
    if (a.essential) return {Outcome::Kind::Refused, &a, std::string(a.label) + " cannot be left unbound"};
    Set(a, device, {});
    return {};
}

void ActionMap::Set(const Action& a, InputDevice device, std::vector<InputSource> sources) {
    eng::Input& in = world_.Get<eng::Input>();
    // The other device's sources stay as they are.
    for (const InputSource& s : in.Sources(a.binding, a.side))
        if (s.device() != device) sources.push_back(s);
    // SetSources takes the whole list for both devices, so leaving out the kept ones would unbind
    // them. The new sources come first: a pad change may be saved as "pad:b|key:left alt".
    in.SetSources(a.binding, a.side, sources);
    Save(a);
}

// An action with no sources still gets its key, with empty text. Load can thus tell a binding the
// player cleared from one never touched, which has no key and keeps its default.
void ActionMap::Save(const Action& a) const {
    std::string text;
    for (const InputSource& s : world_.Get<eng::Input>().Sources(a.binding, a.side))
        text += (text.empty() ? "" : "|") + eng::SourceText(s);
    world_.Get<eng::PrefStore>().SetString(Key(a), text);
}

std::vector<std::string> ActionMap::HelpLines(InputDevice device) const {
    std::vector<std::string> lines;
    if (device == InputDevice::Gamepad) {
        lines.emplace_back("Left Stick   move");
        lines.emplace_back("Right Stick   turn the camera");
    } else {
        std::string move;
        // These ids must stay in kActions, since the result of FindAction is used without a null
        // test.
        for (std::string_view id : {"MoveForward", "MoveLeft", "MoveBack", "MoveRight"}) {
            // A letter reads better than an arrow name: W A S D rather than Up Left Down Right.
            const std::vector<InputSource> s = Sources(*FindAction(id), device);
            auto shown = std::find_if(s.begin(), s.end(), [](InputSource k) { return eng::SourceLabel(k).size() == 1; });
            // With no one-character label the first source stands in, so an action bound only to
            // Up shows "Up". With no sources at all, begin equals end and the action is left out.
            if (shown == s.end()) shown = s.begin();
            if (shown != s.end()) move += (move.empty() ? "" : " ") + eng::SourceLabel(*shown);
        }
        lines.push_back(move + "   move");
        lines.emplace_back("Mouse   turn the camera");
    }
    for (const Action& a : kActions) {
        // Moving already has its line above, and Confirm belongs to the menus.
        if (!a.rebindsPad || a.group != Group::Play) continue;
        const std::vector<InputSource> s = Sources(a, device);
        if (s.empty()) continue;
        std::string what(a.label);  // "X   attack", as the scenes write their help
        // The cast matters because tolower is undefined for a negative char.
        what[0] = char(std::tolower(static_cast<unsigned char>(what[0])));
        lines.push_back(eng::SourceLabel(s.front()) + "   " + what);
    }
    return lines;
}

bool ActionMap::Customised(InputDevice device) const {
    const eng::Input& in = world_.Get<eng::Input>();
    for (const Action& a : kActions)
        if (!in.HasDefaultSources(a.binding, a.side) && !Sources(a, device).empty()) return true;
    return false;
}

void ActionMap::Load() {
    const eng::PrefStore& store = world_.Get<eng::PrefStore>();
    eng::Input& in = world_.Get<eng::Input>();
    for (const Action& a : kActions) {
        const std::string key = Key(a);
        if (!store.HasKey(key)) continue;
        std::vector<InputSource> sources;
        bool sound = store.TypeOf(key) == eng::PrefType::String;
        std::istringstream words(store.GetString(key));
        // Stops at the first word that does not parse, since one bad word condemns the whole
        // entry.
        for (std::string word; sound && std::getline(words, word, '|');) {
            const std::optional<InputSource> s = eng::ParseSource(word);
            sound = s.has_value();
            if (s) sources.push_back(*s);
        }
        // An essential action read back without a key is as damaged as unreadable text.
        bool hasKey = false;
        // Mouse buttons count as Keyboard here, so an essential action bound only to a mouse
        // button passes, while one with only pad sources does not.
        for (const InputSource& s : sources) hasKey = hasKey || s.device() == InputDevice::Keyboard;
        if (a.essential && !hasKey) sound = false;
        if (!sound) {
            world_.log.Warning("Settings: \"" + key + "\" is damaged; using the default binding");
            continue;
        }
        // Goes straight to Input, because Set would write back to the store what was just read
        // from it.
        in.SetSources(a.binding, a.side, sources);
    }
}

// Deletes the keys instead of storing the defaults as text, so later changes to the default
// bindings still reach a player who has reset.
void ActionMap::ResetToDefaults() {
    world_.Get<eng::Input>().ResetSources();
    eng::PrefStore& store = world_.Get<eng::PrefStore>();
    for (const Action& a : kActions) store.DeleteKey(Key(a));
}

}  // namespace game

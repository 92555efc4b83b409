#pragma once
// The action map: every input the game reads by name (content/input.json's buttons,
// axis sides and keys) as an action the player sees, with its keyboard and gamepad
// sources. Rebinding takes the input the player presses; an input held by another
// action of the same group asks which keeps it; the essential actions (the pause menu,
// confirming in menus, moving) never lose their last source of a device. The player's
// bindings live in PrefStore ("Bind." + the action's id: its sources as text, joined by
// "|", e.g. "key:left alt|mouse:1|pad:b"), over content/input.json's defaults.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/sources.h"

namespace eng {
class World;
}

namespace game {

struct Action {
    std::string_view id;       // PrefStore key suffix
    std::string_view label;    // shown in the settings and the help panel
    std::string_view binding;  // the input name the game reads
    eng::Input::Side side = eng::Input::Side::Positive;
    enum class Group { Play, Menu } group = Group::Play;  // inputs conflict within a group only
    bool essential = false;
    bool rebindsPad = true;    // false: the pad drives it with a stick (moving)
};
std::span<const Action> Actions();
const Action* FindAction(std::string_view id);

class ActionMap {
public:
    explicit ActionMap(eng::World& world) : world_(world) {}

    // The action's sources of one device (keyboard: keys and mouse buttons).
    std::vector<eng::InputSource> Sources(const Action& a, eng::InputDevice device) const;
    // "W / Up", "Left Click", "A"; "-" when none; the stick for moving on the pad.
    std::string Label(const Action& a, eng::InputDevice device) const;

    struct Outcome {
        enum class Kind { Bound, Ask, Refused } kind = Kind::Bound;
        const Action* other = nullptr;  // Ask: the action holding the input; Refused: the essential one
        std::string message;            // Ask: the question; Refused: why
    };
    // Binds `source` to `a` in place of its sources of that device, unless another
    // action of the group holds it (Ask) or the pad cannot rebind `a` (Refused).
    Outcome Bind(const Action& a, eng::InputSource source);
    // The answer to Ask: with `newKeeps` the other action gives the input up (Refused
    // when it is essential and would be left with none of that device) and `a` takes it;
    // otherwise nothing changes.
    Outcome Resolve(const Action& a, eng::InputSource source, bool newKeeps);
    // Leaves `a` without sources of `device`; Refused for an essential action.
    Outcome Unbind(const Action& a, eng::InputDevice device);

    // The help panel's lines for `device` ("W A S D   move", "X   Attack"): moving, the
    // camera, then every action bound on it.
    std::vector<std::string> HelpLines(eng::InputDevice device) const;
    // Some action's sources of `device` differ from content/input.json's.
    bool Customised(eng::InputDevice device) const;

    // PrefStore: the player's bindings over the defaults. A damaged entry keeps the
    // default with one log line.
    void Load();
    void ResetToDefaults();

private:
    void Set(const Action& a, eng::InputDevice device, std::vector<eng::InputSource> sources);
    void Save(const Action& a) const;
    const Action* Holder(const Action& a, eng::InputSource source) const;

    eng::World& world_;
};

}  // namespace game

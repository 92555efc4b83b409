#pragma once
// Store switches: scene objects shown or hidden by a counter kept in the PrefStore
// under the key in `prefs` (relationship counters, progress flags), and the switch
// that raises one. A missing key counts as 0; a counter of 1 or more is "on".
//
//   component          default key    when                         effect
//   SetActivePref      "Eliselove"    first frame                  on: show muncul
//   SetNotActivePref   "LoveErica"    first frame                  on: hide hilang
//   SetObjectPref      "Q5"           first frame and every frame  while on: show muncul, hide hilang
//   SetPref            "LoveSara"     first frame                  add 1 (each load of its scene)
//
// The counters keep their global keys; each save slot keeps its own copy of the ones
// the game knows (see StoryCounters).
#include <string>

#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/events/switches/switch_targets.h"

namespace game {

// The counter-reading variants: on the first frame (and every frame where the row says
// so) they apply their targets while the counter is on. Off changes nothing.
class CounterSwitch : public eng::Component {
public:
    std::string prefs;  // the counter's key

    void Start() override;

protected:
    explicit CounterSwitch(std::string key) : prefs(std::move(key)) {}
    virtual SwitchTargets Targets() const = 0;
    // Applies the targets when the counter is 1 or more.
    void Check();
};

class SetActivePref : public CounterSwitch {
public:
    eng::Ref<eng::GameObject> muncul;
    SetActivePref() : CounterSwitch("Eliselove") {}
    static void Reflect(eng::Reflector<SetActivePref>& r);

protected:
    SwitchTargets Targets() const override { return {muncul.get(), nullptr}; }
};

class SetNotActivePref : public CounterSwitch {
public:
    eng::Ref<eng::GameObject> hilang;
    SetNotActivePref() : CounterSwitch("LoveErica") {}
    static void Reflect(eng::Reflector<SetNotActivePref>& r);

protected:
    SwitchTargets Targets() const override { return {nullptr, hilang.get()}; }
};

class SetObjectPref : public CounterSwitch {
public:
    eng::Ref<eng::GameObject> muncul, hilang;
    SetObjectPref() : CounterSwitch("Q5") {}
    void Update() override { Check(); }
    static void Reflect(eng::Reflector<SetObjectPref>& r);

protected:
    SwitchTargets Targets() const override { return {muncul.get(), hilang.get()}; }
};

class SetPref : public eng::Component {
public:
    std::string prefs = "LoveSara";  // the counter raised

    void Start() override;
    static void Reflect(eng::Reflector<SetPref>& r);
};

}  // namespace game

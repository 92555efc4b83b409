#pragma once
// Volume switches: the hero walking into a trigger volume shows one object and hides
// another; some put them back when the hero walks out. Only bodies tagged "Player"
// count. The variants differ in their fields and in this row:
//
//   component            shows on enter   hides on enter   on leave
//   SetActive            muncul           -                nothing
//   SetNotActive         -                hilang           nothing
//   Muncul               Ngetok           -                undoes the enter
//   Menghilang           -                Ngilang          undoes the enter
//   Hilangmuncul         Ngetok           Ngilang          undoes the enter
//   Hilangmunculterus    Ngetok           Ngilang          nothing (the change stays)
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/events/switches/switch_targets.h"

namespace game {

class VolumeSwitch : public eng::Component {
public:
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

protected:
    explicit VolumeSwitch(bool undoOnLeave) : undoOnLeave_(undoOnLeave) {}
    virtual SwitchTargets Targets() const = 0;

private:
    bool undoOnLeave_;
};

class SetActive : public VolumeSwitch {
public:
    eng::Ref<eng::GameObject> muncul;
    SetActive() : VolumeSwitch(false) {}
    static void Reflect(eng::Reflector<SetActive>& r);

protected:
    SwitchTargets Targets() const override { return {muncul.get(), nullptr}; }
};

class SetNotActive : public VolumeSwitch {
public:
    eng::Ref<eng::GameObject> hilang;
    SetNotActive() : VolumeSwitch(false) {}
    static void Reflect(eng::Reflector<SetNotActive>& r);

protected:
    SwitchTargets Targets() const override { return {nullptr, hilang.get()}; }
};

class Muncul : public VolumeSwitch {
public:
    eng::Ref<eng::GameObject> Ngetok;
    Muncul() : VolumeSwitch(true) {}
    static void Reflect(eng::Reflector<Muncul>& r);

protected:
    SwitchTargets Targets() const override { return {Ngetok.get(), nullptr}; }
};

class Menghilang : public VolumeSwitch {
public:
    eng::Ref<eng::GameObject> Ngilang;
    Menghilang() : VolumeSwitch(true) {}
    static void Reflect(eng::Reflector<Menghilang>& r);

protected:
    SwitchTargets Targets() const override { return {nullptr, Ngilang.get()}; }
};

// Hilangmuncul and Hilangmunculterus share their fields.
class SwapOnEnter : public VolumeSwitch {
public:
    eng::Ref<eng::GameObject> Ngetok;   // shown on enter
    eng::Ref<eng::GameObject> Ngilang;  // hidden on enter

protected:
    using VolumeSwitch::VolumeSwitch;
    SwitchTargets Targets() const override { return {Ngetok.get(), Ngilang.get()}; }
    template <class T>
    static void ReflectSwap(eng::Reflector<T>& r) {
        ENG_FIELDS(r, Ngetok, Ngilang);
    }
};

class Hilangmuncul : public SwapOnEnter {
public:
    Hilangmuncul() : SwapOnEnter(true) {}
    static void Reflect(eng::Reflector<Hilangmuncul>& r) { ReflectSwap(r); }
};

class Hilangmunculterus : public SwapOnEnter {
public:
    Hilangmunculterus() : SwapOnEnter(false) {}
    static void Reflect(eng::Reflector<Hilangmunculterus>& r) { ReflectSwap(r); }
};

}  // namespace game

#pragma once
// Hero-identity switches: objects shown or hidden by which of the two playable heroes
// (StatusC.playerID 0 or 1 of the hero) is playing, checked on the first frame and
// every frame. Frames without a hero (between a death and the retry) change nothing;
// a hero hidden in a vehicle still counts.
//
//   component              playerID 0                  playerID 1
//   SetActivePlayerID      hide psatu, show pdua       show psatu, hide pdua
//   SetNotActivePlayerID   hide psatu                  hide pdua
//
// Other identities change nothing.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/events/switches/switch_targets.h"

namespace game {

class IdentitySwitch : public eng::Component {
public:
    eng::Ref<eng::GameObject> psatu, pdua;
    eng::Ref<eng::GameObject> player;  // the hero, looked up again when it is gone

    void Start() override { Check(); }
    void Update() override { Check(); }

protected:
    IdentitySwitch() = default;
    // What hero `playerID` switches on; nothing for an identity the row lacks.
    virtual SwitchTargets Targets(int playerID) const = 0;
    template <class T>
    static void ReflectIdentity(eng::Reflector<T>& r) {
        ENG_FIELDS(r, psatu, pdua, player);
    }

private:
    void Check();
};

class SetActivePlayerID : public IdentitySwitch {
public:
    static void Reflect(eng::Reflector<SetActivePlayerID>& r) { ReflectIdentity(r); }

protected:
    SwitchTargets Targets(int playerID) const override;
};

class SetNotActivePlayerID : public IdentitySwitch {
public:
    static void Reflect(eng::Reflector<SetNotActivePlayerID>& r) { ReflectIdentity(r); }

protected:
    SwitchTargets Targets(int playerID) const override;
};

}  // namespace game

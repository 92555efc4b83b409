#pragma once
// Damage zones: trigger volumes that hurt whoever of one tag walks in, once per
// entry, through the damage intake (defence applies, at least 1, element Normal,
// no pop-up). DamageAreaC hurts the hero; DamageEventC, placed by scripted scenes,
// hurts the tag it is given. A body of that tag without a StatusC is skipped.
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class DamageZone : public eng::Component {
public:
    int damage = 50;  // hit points before defence

    void OnTriggerEnter(eng::Collider& other) override;

protected:
    virtual std::string_view ReceiverTag() const = 0;
};

class DamageAreaC final : public DamageZone {
public:
    static void Reflect(eng::Reflector<DamageAreaC>& r);

private:
    std::string_view ReceiverTag() const override;
};

class DamageEventC final : public DamageZone {
public:
    std::string receivertag = "Ally";  // tag of the bodies it hurts

    static void Reflect(eng::Reflector<DamageEventC>& r);

private:
    std::string_view ReceiverTag() const override { return receivertag; }
};

}  // namespace game

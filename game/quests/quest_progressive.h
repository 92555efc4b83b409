#pragma once
// A progress counter of a taken quest: one step when it is created (Auto: a defeated
// monster's drop) or when the hero walks into its volume (Trigger: a pickup, a place to
// visit, a parcel delivered), which then removes it. Progress for a quest the hero has
// not taken is ignored by the log, and a Trigger counter walked into before its quest
// is taken stays where it is. A Trigger counter counts once, however many of the
// hero's colliders touch it in its last frame.
#include <array>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class QuestProgressiveC : public eng::Component {
public:
    enum class progressType { Auto = 0, Trigger = 1 };

    int questId = 1;
    eng::Ref<eng::GameObject> player;
    progressType type = progressType::Auto;

    void Start() override;
    void OnTriggerEnter(eng::Collider& other) override;
    static void Reflect(eng::Reflector<QuestProgressiveC>& r);

private:
    bool counted_ = false;
};

constexpr std::array<eng::EnumEntry<QuestProgressiveC::progressType>, 2> EnumEntries(QuestProgressiveC::progressType) {
    return {{{"Auto", QuestProgressiveC::progressType::Auto}, {"Trigger", QuestProgressiveC::progressType::Trigger}}};
}

}  // namespace game

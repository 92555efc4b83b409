#pragma once
// The hero's party roster: up to three companions, slot 0 the oldest. Members follow
// the hero (their AIfriendC master), survive scene loads in memory (the roster is not
// saved) and are placed beside the hero when it arrives in a scene (MoveToMaster, sent
// by the spawner). A member killed in battle leaves its slot empty for the next one.
//
// The roster ends with the hero's game: a hero removed alive (a quit to the title)
// takes its members along; a fallen hero leaves them for the next hero (a retry) to
// adopt, up to three.
#include <array>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class SpawnPartnerC : public eng::Component {
public:
    static constexpr size_t kSlots = 3;
    static constexpr float kLift = 0.2f;     // members land this much above the hero
    static constexpr float kScatter = 1.5f;  // the largest offset of a member beside the hero, on x and on z

    std::vector<eng::TemplateRef> mercenariesPrefab{2};            // companions the hero starts with
    int spawnId = 0;                                               // which of them the first frame spawns
    std::array<eng::Ref<eng::GameObject>, kSlots> currentPartner;  // the roster, slot 0 oldest

    // Puts `p` into the first empty slot, makes the roster's owner its master and keeps
    // it across scene loads: false. With no slot free: the log line "Full", true, and
    // `p` is not placed.
    bool AddPartner(eng::Ref<eng::GameObject> p);
    // Moves every member down to the lowest empty slot before it, keeping their order.
    void Sort();
    // Places the members at the owner: slot 0 on its x and z, the others up to 1.5
    // away on each, all 0.2 higher, none colliding with the owner.
    void MoveToMaster();
    // Takes `p` in, replacing the oldest member when the roster is full.
    void Recruit(eng::GameObject& p);

    // `hero`'s roster (made when it has none) takes `member` in, unless it is full.
    // False when there was no room.
    static bool Adopt(eng::GameObject& hero, eng::GameObject& member);

    void Start() override;
    void OnDestroy() override;
    static void Reflect(eng::Reflector<SpawnPartnerC>& r);
};

}  // namespace game

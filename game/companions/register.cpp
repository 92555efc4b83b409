/*
 * Makes the companion components known to the world's registry.
 */
#include "game/companions/register.h"

#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "game/companions/dating.h"
#include "game/companions/nameplate.h"
#include "game/companions/recruit_window.h"
#include "game/companions/spawn_partner.h"

namespace game::companions {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, AIfriendC);
    ENG_COMPONENT(r, SpawnPartnerC);
    // RecruitWindow is abstract and has no line of its own; the tent and the party spot pass on
    // its fields through ReflectWindow.
    ENG_COMPONENT(r, HireMercenaryC);
    ENG_COMPONENT(r, Party);
    ENG_COMPONENT(r, Dating);
    ENG_COMPONENT(r, DialogueDating);
    ENG_COMPONENT(r, AllyNameplateC);
}

}  // namespace game::companions

#include "game/core/register.h"

#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/core/hero_record.h"

namespace game::core {

void Register(eng::World& world) {
    world.registry().AddClassReset(&GlobalConditionC::ResetClassValues);
    ENG_COMPONENT(world.registry(), HeroOwnedC);
    ENG_COMPONENT(world.registry(), GlobalConditionC);
    world.AddSystem<HeroRecord>();
}

}  // namespace game::core

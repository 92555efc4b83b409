/*
 * Installs the shared systems and components; it must run before any code calls HeroRecord::Of or
 * Reading::Of to use them.
 */
#include "game/core/register.h"

#include "game/core/global_condition.h"
#include "game/core/hero.h"
#include "game/core/hero_record.h"
#include "game/core/reading.h"

namespace game::core {

void Register(eng::World& world) {
    world.registry().AddClassReset(&GlobalConditionC::ResetClassValues);
    ENG_COMPONENT(world.registry(), HeroOwnedC);
    ENG_COMPONENT(world.registry(), GlobalConditionC);
    world.AddSystem<HeroRecord>();
    world.AddSystem<Reading>();
}

}  // namespace game::core

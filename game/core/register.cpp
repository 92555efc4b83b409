#include "game/core/register.h"

#include "game/core/global_condition.h"

namespace game::core {

void Register(eng::World& world) { world.registry().AddClassReset(&GlobalConditionC::ResetClassValues); }

}  // namespace game::core

#pragma once
#include "engine/core/world.h"

namespace game::quests {

// Quests: the quest database, the hero's quest log and its panel.
void Register(eng::World& world);

}  // namespace game::quests

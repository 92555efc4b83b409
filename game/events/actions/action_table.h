#pragma once
// The action table of the event interpreter: one row per ParametersType value, filled
// by one file per family of actions. Every action ends in exactly one of NextEvent, a
// jump, EndEvent, or a wait that moves on later.
#include <array>

#include "game/events/event_setting.h"

namespace game::actions {

using Action = void (*)(EventSetting& step);
using ActionTable = std::array<Action, kActionCount>;

// The whole table, every row filled.
const ActionTable& Table();

// Each family puts its rows into the table.
void AddFlow(ActionTable& table);     // dialogue, waits, jumps, switches, variables, messages
void AddObjects(ActionTable& table);  // spawning, showing, moving, turning, parenting
void AddAnimationSound(ActionTable& table);
void AddCameraScreen(ActionTable& table);  // fog, sky, lights, shakes, the camera's target
void AddInterfaceImages(ActionTable& table);
void AddRewards(ActionTable& table);
void AddScenes(ActionTable& table);

}  // namespace game::actions

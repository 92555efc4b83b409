/*
 * Wires input into a world: Input is created first because VirtualInput is constructed from it,
 * then the single touch option drives both finger emulation by the mouse and the on-screen
 * controls.
 */
#include "engine/input/install.h"

#include "engine/core/engine_options.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/virtual_input.h"

namespace eng {

void InstallInput(World& world, const EngineOptions& options) {
    Input& input = world.AddSystem<Input>(world);
    world.AddSystem<VirtualInput>(input, world);
    input.SetMouseAsFinger(options.touch);
    input.SetTouchControlsShown(options.touch);
    if (auto text = world.files().Read("input.json")) input.LoadBindings(*text, "input.json");
    else world.log.Warning("input.json is missing: no input axes or buttons are bound");
}

}  // namespace eng

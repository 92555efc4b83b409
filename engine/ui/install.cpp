/*
 * Sets a world up for the interface: creates the Interface system on the world's Input, which must
 * therefore exist already, then registers the asset kinds and each component type with the world's
 * registry.
 */
#include "engine/ui/install.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/interface.h"
#include "engine/ui/onscreen.h"
#include "engine/ui/style.h"
#include "engine/ui/widgets.h"

namespace eng {

void InstallUi(World& world, const EngineOptions&) {
    world.AddSystem<Interface>(world, world.Get<Input>());
    RegisterUiAssetKinds(world);
    Registry& r = world.registry();
    ENG_COMPONENT(r, RectTransform);
    ENG_COMPONENT(r, Canvas);
    ENG_COMPONENT(r, Image);
    ENG_COMPONENT(r, Text);
    ENG_COMPONENT(r, Button);
    ENG_COMPONENT(r, Slider);
    ENG_COMPONENT(r, InputField);
    ENG_COMPONENT(r, OnScreenButton);
    ENG_COMPONENT(r, OnScreenStick);
    ENG_COMPONENT(r, OnScreenTouchPad);
    ENG_COMPONENT(r, OnScreenControls);
}

}  // namespace eng

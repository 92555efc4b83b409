#include "engine/ui/install.h"

#include "engine/core/world.h"
#include "engine/engine.h"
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
    r.Add<RectTransform>("RectTransform");
    r.Add<Canvas>("Canvas");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<Button>("Button");
    r.Add<Slider>("Slider");
    r.Add<InputField>("InputField");
    r.Add<OnScreenButton>("OnScreenButton");
    r.Add<OnScreenStick>("OnScreenStick");
    r.Add<OnScreenTouchPad>("OnScreenTouchPad");
    r.Add<OnScreenControls>("OnScreenControls");
}

}  // namespace eng

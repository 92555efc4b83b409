/*
 * Adds the flow components to the world's registry in one call, together with the functions that
 * reset the static state some flow classes keep.
 */
#include "game/flow/register.h"

#include "game/flow/character_data.h"
#include "game/flow/game_over.h"
#include "game/flow/gdpr.h"
#include "game/flow/retry_point.h"
#include "game/flow/save_load.h"
#include "game/flow/scene_change.h"
#include "game/flow/screen_fader.h"
#include "game/flow/spawn_player.h"
#include "game/flow/teleporter.h"
#include "game/flow/title.h"

namespace game::flow {

void Register(eng::World& world) {
    eng::Registry& r = world.registry();
    ENG_COMPONENT(r, SpawnPlayerC);
    ENG_COMPONENT(r, SaveLoadC);
    ENG_COMPONENT(r, SaveLoadR);
    ENG_COMPONENT(r, SaveLoadM);
    ENG_COMPONENT(r, ScreenFader);
    ENG_COMPONENT(r, SplashScreen);
    ENG_COMPONENT(r, CharacterDataC);
    ENG_COMPONENT(r, TitleC);
    ENG_COMPONENT(r, TitleR);
    ENG_COMPONENT(r, TeleporterC);
    ENG_COMPONENT(r, TeleporterAds);
    ENG_COMPONENT(r, TeleporterG);
    ENG_COMPONENT(r, TeleporterO);
    ENG_COMPONENT(r, ChangeScene);
    ENG_COMPONENT(r, DontDestroyOnloadC);
    ENG_COMPONENT(r, CheckPointC);
    ENG_COMPONENT(r, SaveOnShowC);
    ENG_COMPONENT(r, GameOverC);
    ENG_COMPONENT(r, GaneOverNoLoadDatabase);
    ENG_COMPONENT(r, GDPRS);
    // Static members outlive the objects and scenes that set them, so their resets are registered
    // apart from the components. RetryPoint is no component and appears here only for its reset,
    // which empties the remembered scene name.
    r.AddClassReset(&SpawnPlayerC::ResetClassValues);
    r.AddClassReset(&RetryPoint::ResetClassValues);
}

}  // namespace game::flow

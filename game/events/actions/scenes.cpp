// Scenes: changing to another scene with the hero sent to a named spawn point.
#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/core/types.h"
#include "game/events/actions/action_table.h"
#include "game/events/event_activator.h"

namespace game::actions {
namespace {

// The sequence ends before the load takes effect, so the freeze it holds is released
// in this scene; a scene that is not in the build is refused and the sequence goes on.
void ChangeScene(EventSetting& s) {
    eng::World& world = s.world();
    if (world.SceneIndex(s.stringVar) < 0) {
        world.log.Warning("Event " + s.gameObject().name + ": no scene \"" + s.stringVar +
                          "\" in the build; staying here");
        s.NextEvent();
        return;
    }
    eng::GameObject* hero = s.EventHero();
    if (!hero) s.Gap("No Player in the scene");
    if (hero && s.boolVar)
        if (auto* status = hero->GetComponent<StatusC>()) status->spawnPointName = s.stringVar2;
    std::vector<eng::GameObject*> mounts;
    world.FindGameObjectsWithTag(tags::kMount, mounts);
    for (eng::GameObject* mount : mounts) mount->SendMessage("DestroySelf");
    if (EventActivator* seq = s.sequence()) seq->EndEvent();
    world.LoadScene(s.stringVar);
}

}  // namespace

void AddScenes(ActionTable& t) {
    t[size_t(ParametersType::ChangeScene)] = ChangeScene;
}

}  // namespace game::actions

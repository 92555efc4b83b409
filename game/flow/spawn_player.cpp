/*
 * On scene start this either creates a hero from the template or places the one that arrived from
 * another scene. Two statics carry requests across the load: newHeroName is used up when a hero is
 * created, onLoadGame when one arrives. An arriving hero is placed first, then the other main
 * cameras are removed, and the party is called last, when its master already stands in the right
 * place.
 */
#include "game/flow/spawn_player.h"

#include "engine/core/world.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/control/cameras.h"
#include "game/core/hero.h"
#include "game/core/types.h"

namespace game {

void SpawnPlayerC::Reflect(eng::Reflector<SpawnPlayerC>& r) {
    ENG_FIELDS(r, player, mainCam);
}

void SpawnPlayerC::Start() {
    eng::GameObject* hero = FindHero(world());
    if (!hero) {
        if (!player) {
            world().log.Warning("Please assign Player");
            return;
        }
        eng::GameObject* made = world().Instantiate(player, transform().position(), transform().rotation());
        if (StatusC* status = made ? made->GetComponent<StatusC>() : nullptr; status && !newHeroName.empty())
            status->characterName = newHeroName;
        // Cleared even if no hero or no StatusC came of it, so the name cannot pass to a hero
        // created later.
        newHeroName.clear();
        if (made) TurnCameraAlong(*made, gameObject());
        return;
    }
    PlaceArrivingHero(*hero);
    // Cleared only after PlaceArrivingHero has read it; any earlier, a loaded hero would be moved
    // to its spawn point.
    onLoadGame = false;
    KeepOnlyTheHerosCamera(*hero);
    // The party follows its master; only a hero with a party answers this.
    hero->SendMessage("MoveToMaster");
}

void SpawnPlayerC::PlaceArrivingHero(eng::GameObject& hero) {
    auto* status = hero.GetComponent<StatusC>();
    if (!status || onLoadGame) return;
    if (status->spawnPointName.empty()) return;  // sent nowhere: it stays where it was made
    eng::GameObject* spawnPoint = world().Find(status->spawnPointName);
    if (!spawnPoint) {
        world().log.Warning("No spawn point named \"" + status->spawnPointName + "\" in " + world().activeScene() +
                            "; the hero starts at the spawner");
        // Standing in for the missing point lets the placement and the camera turn below serve
        // both cases.
        spawnPoint = &gameObject();
    }
    if (auto* agent = hero.GetComponent<eng::NavMeshAgent>()) {
        agent->ResetPath();
        agent->SetDestination(transform().position());
        // The object is off while its transform jumps, so the agent is not active during the move;
        // the SetActive(true) below ends this.
        hero.SetActive(false);
    }
    hero.transform().SetPositionAndRotation(spawnPoint->transform().position(), spawnPoint->transform().rotation());
    hero.SetActive(true);
    TurnCameraAlong(hero, *spawnPoint);
}

void SpawnPlayerC::TurnCameraAlong(eng::GameObject& hero, const eng::GameObject& spot) {
    auto* attack = hero.GetComponent<AttackTriggerC>();
    eng::GameObject* heroCamera = attack ? attack->Maincam.get() : nullptr;
    // A spot turned 90 degrees about the y axis sets x to 90. If any link from hero to camera
    // component is missing, the view stays as it is.
    if (auto* camera = heroCamera ? heroCamera->GetComponent<ARPGcameraC>() : nullptr)
        camera->x = spot.transform().eulerAngles().y;
}

void SpawnPlayerC::KeepOnlyTheHerosCamera(eng::GameObject& hero) {
    auto* attack = hero.GetComponent<AttackTriggerC>();
    eng::GameObject* heroCamera = attack ? attack->Maincam.get() : nullptr;
    // Without this return every tagged camera would differ from the null heroCamera, and the loop
    // would destroy them all.
    if (!heroCamera) return;
    for (eng::GameObject* cam : world().FindGameObjectsWithTag(tags::kMainCamera))
        if (cam != heroCamera) world().Destroy(*cam);
}

}  // namespace game

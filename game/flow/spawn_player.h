#pragma once
// The hero's spawner, one in each playable scene: creates the hero when none exists,
// otherwise places the arriving hero at the spawn point it was sent to. A spawn point
// that no object bears places the hero at the spawner instead (with a log line), never
// at the coordinates it had in the previous scene. The hero's camera then looks the way
// the spawn point faces: it turns the hero to its own heading every frame, so a hero would
// otherwise arrive facing the door it came through.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/registry.h"

namespace game {

class SpawnPlayerC : public eng::Component {
public:
    eng::TemplateRef player;            // the hero created when no hero exists
    eng::Ref<eng::GameObject> mainCam;  // kept for scene data; not read

    // A saved game is being loaded: the next spawner leaves the hero where the save put it.
    static inline bool onLoadGame = false;
    // The name typed on a title that leaves the hero to the spawner; the next hero a
    // spawner creates takes it. Empty: the template's name.
    static inline std::string newHeroName;

    void Start() override;

    static void Reflect(eng::Reflector<SpawnPlayerC>& r);
    static void ResetClassValues() {
        onLoadGame = false;
        newHeroName.clear();
    }

private:
    void PlaceArrivingHero(eng::GameObject& hero);
    void KeepOnlyTheHerosCamera(eng::GameObject& hero);
    static void TurnCameraAlong(eng::GameObject& hero, const eng::GameObject& spot);
};

}  // namespace game

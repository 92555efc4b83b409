#pragma once
// The hero's spawner, one in each playable scene: creates the hero when none exists,
// otherwise places the arriving hero at the spawn point it was sent to.
#include "engine/core/assets.h"
#include "engine/core/registry.h"

namespace game {

class SpawnPlayerC : public eng::Component {
public:
    eng::TemplateRef player;            // the hero created when no hero exists
    eng::Ref<eng::GameObject> mainCam;  // kept for scene data; not read

    // A saved game is being loaded: the next spawner leaves the hero where the save put it.
    static inline bool onLoadGame = false;

    void Start() override;

    static void Reflect(eng::Reflector<SpawnPlayerC>& r);
    static void ResetClassValues() { onLoadGame = false; }

private:
    void PlaceArrivingHero(eng::GameObject& hero);
    void KeepOnlyTheHerosCamera(eng::GameObject& hero);
};

}  // namespace game

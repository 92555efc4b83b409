#pragma once
// Stand-in for the game-over screen: when the hero has died, the screen fades to black,
// a hero of the same scheme is made at the spawn point from the death snapshot (its
// level, statistics and skills as they were), and the screen fades back,
// so a direct scene start never dead-ends. Sits beside the scene's hero spawner; remove
// it from the scenes once the game-over screen exists.
#include "engine/core/assets.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace eng {
class Texture;
}

namespace game {

class InterimRespawnC : public eng::Component {
public:
    eng::TemplateRef stickHero;  // made when the fallen hero steered with keys or the stick
    eng::TemplateRef clickHero;  // made when it walked by clicks
    eng::AssetRef<eng::Texture> fade;  // a white texture, drawn black over the screen
    float fadeSeconds = 0.8f;    // each way, unscaled
    float darkSeconds = 0.5f;    // fully black between the fades

    bool respawning() const { return respawning_; }

    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<InterimRespawnC>& r);

private:
    eng::Routine Respawn();
    eng::Routine Fade(float from, float to);
    void MakeHero();

    bool sawHero_ = false;
    bool clickScheme_ = false;
    bool respawning_ = false;
    float darkness_ = 0;
};

}  // namespace game

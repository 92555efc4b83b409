#pragma once
// HilangOtomatis: hides `hilang` `tunggu` seconds of game time after its first frame
// (a banner, a hint, a door left open for a moment). The wait stops while the game is
// paused.
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace game {

class HilangOtomatis : public eng::Component {
public:
    eng::Ref<eng::GameObject> hilang;  // hidden when the wait ends
    int tunggu = 2;                    // seconds

    void Start() override;
    eng::Routine nunggu();
    static void Reflect(eng::Reflector<HilangOtomatis>& r);
};

}  // namespace game

#pragma once
// Effects event sequences start on interface widgets and that run on after the step
// has moved on: a colour fade of an image, and a widget gliding to a position and a
// size. Both count game time, so they stand still while the game is paused. Added by
// the first step that needs them on a widget; later steps reconfigure them.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

// Fades the image widget on its own object from startColor to endColor.
class FadeImage : public eng::Component {
public:
    bool fading = false;
    eng::Color startColor{1, 1, 1, 1};
    eng::Color endColor{0, 0, 0, 1};
    float lerpSpeed = 1;  // seconds for the whole fade (0 or less: at once)
    float t = 0;          // progress, 0 to 1

    // Restarts the fade from `c`, shown at once.
    void SetFirstColor(eng::Color c);
    void Update() override;
    static void Reflect(eng::Reflector<FadeImage>& r);
};

// Moves the widget on its own object towards a position and a size, in canvas units.
class MoveImage : public eng::Component {
public:
    bool onMoving = false;
    bool onScaling = false;
    eng::Vec3 destinationPosition{0, 0, 0};  // x, y: the anchored position aimed at
    eng::Vec2 size{100, 100};                // the size aimed at
    float speed = 5;                         // units per second
    float scalingSpeed = 5;                  // units per second

    void Update() override;
    static void Reflect(eng::Reflector<MoveImage>& r);
};

}  // namespace game

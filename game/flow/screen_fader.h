#pragma once
// Fades a full-screen image between transparent and opaque black, and the splash that
// uses it: fade in, wait, fade out into the next scene.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/ui/widgets.h"

namespace game {

class ScreenFader : public eng::Component {
public:
    eng::Ref<eng::Image> FadeImage;  // full-screen image faded; unset: scenes load at once
    float fadeSpeed = 1.5f;          // seconds per fade
    bool sceneStarted = false;       // the fade-in is over; the next fade ends in a load
    std::string loadLevelName;       // scene loaded when the fade-out ends

    void Start() override;  // fades in
    // Shows the image, fades to black and then loads `sceneName`.
    void EndScene(std::string sceneName);
    // Fades the image towards `targetColor` over `fadeSpeed` seconds. Starting a fade
    // stops one that is running, so a fade-out never waits behind a fade-in.
    void StartFade(eng::Color targetColor);

    static void Reflect(eng::Reflector<ScreenFader>& r);

private:
    eng::Routine Fade(eng::Color targetColor);
    void FadeDone();
    eng::RoutineId fading_ = 0;
};

class SplashScreen : public eng::Component {
public:
    eng::Ref<ScreenFader> screenFader;
    std::string levelToLoad;     // scene after the splash
    float splashScreenTime = 2;  // seconds from the first frame to the fade-out

    void Start() override;
    void SplashScreenDone();

    static void Reflect(eng::Reflector<SplashScreen>& r);
};

}  // namespace game

/*
 * Runs one image fade at a time and lets sceneStarted decide what its end means: the first fade-in
 * hides the image, a later fade loads loadLevelName. EndScene stores the scene name and sets that
 * flag before it fades to black, so the load follows even when it cuts a fade-in short.
 * SplashScreen only waits and then calls EndScene.
 */
#include "game/flow/screen_fader.h"

#include "engine/core/world.h"

namespace game {

namespace {
constexpr eng::Color kClear{0, 0, 0, 0};
constexpr eng::Color kBlack{0, 0, 0, 1};
}  // namespace

void ScreenFader::Reflect(eng::Reflector<ScreenFader>& r) {
    ENG_FIELDS(r, FadeImage, fadeSpeed, sceneStarted, loadLevelName);
    ENG_METHODS(r, EndScene);
}

void ScreenFader::Start() {
    StartFade(kClear);
}

void ScreenFader::EndScene(std::string sceneName) {
    loadLevelName = std::move(sceneName);
    // Fade returns before FadeDone when there is no image, so the load has to be made here or it
    // would not happen.
    if (!FadeImage) {
        world().log.Warning("Please assign FadeImage");
        world().LoadScene(loadLevelName);
        return;
    }
    FadeImage->gameObject().SetActive(true);
    // A fade-out that cuts a fade-in short still ends in the load.
    sceneStarted = true;
    StartFade(kBlack);
}

void ScreenFader::StartFade(eng::Color targetColor) {
    // fading_ keeps its id after a fade has ended, hence the IsRunning test before stopping it.
    if (fading_ && IsRunning(fading_)) StopRoutine(fading_);
    fading_ = StartRoutine(Fade(targetColor));
}

eng::Routine ScreenFader::Fade(eng::Color targetColor) {
    if (!FadeImage) co_return;
    // Starting from the current colour lets a fade that interrupts another go on without a jump.
    const eng::Color start = FadeImage->color;
    float t = 0;
    FadeImage->color = start;
    co_await eng::NextFrame();
    for (;;) {
        // With fadeSpeed 1.5 a frame of 0.03 s adds 0.02, so the fade takes about 50 such frames.
        t += world().time.deltaTime / fadeSpeed;
        if (t >= 1) break;
        // The image is tested again after each wait; if it is gone the timing still runs out, and
        // FadeDone still makes a pending load.
        if (FadeImage) FadeImage->color = eng::Color::Lerp(start, targetColor, t);
        co_await eng::NextFrame();
    }
    if (FadeImage) FadeImage->color = targetColor;
    FadeDone();
}

void ScreenFader::FadeDone() {
    if (sceneStarted) {
        world().LoadScene(loadLevelName);
        return;
    }
    if (FadeImage) FadeImage->gameObject().SetActive(false);
    sceneStarted = true;
}

void SplashScreen::Reflect(eng::Reflector<SplashScreen>& r) {
    ENG_FIELDS(r, screenFader, levelToLoad, splashScreenTime);
    ENG_METHODS(r, SplashScreenDone);
}

void SplashScreen::Start() {
    Invoke("SplashScreenDone", splashScreenTime);
}

void SplashScreen::SplashScreenDone() {
    if (!screenFader) {
        world().log.Warning("Please assign Screen Fader");
        return;
    }
    screenFader->EndScene(levelToLoad);
}

}  // namespace game

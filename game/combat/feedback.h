#pragma once
// What a hit and a level-up feel like. HitFeedbackC, on any fighting character, watches
// its StatusC: when the hit points drop it flashes the character's parts and plays the
// impact sound, and a heavy hit (heavyPercent of the maximum or more) holds the game
// almost still for a moment (hit-stop). LevelUpFeedbackC, on the hero, shows
// "Level Up!" with a sound and an effect whenever the level rises.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace eng {
class AudioClip;
class GuiStyle;
class MeshRenderer;
}  // namespace eng

namespace game {

class HitFeedbackC : public eng::Component {
public:
    eng::Color flashColor{1, 0.92f, 0.85f, 1};  // the parts' tint during a flash
    float flashSeconds = 0.1f;                   // game time
    eng::AssetRef<eng::AudioClip> hitSound;      // the impact; none: silent
    int heavyPercent = 35;                       // a hit of this share of maxHealth or more stops time
    float stopSeconds = 0.06f;                   // unscaled
    float stopScale = 0.05f;                     // time scale during the hit-stop

    bool flashing() const { return flashing_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;
    static void Reflect(eng::Reflector<HitFeedbackC>& r);

private:
    eng::Routine Flash();
    eng::Routine HitStop();
    void Restore();

    struct Part {
        eng::Ref<eng::MeshRenderer> renderer;
        eng::Color color;
    };
    std::vector<Part> parts_;  // tints to restore after a flash
    int lastHealth_ = 0;
    bool flashing_ = false;
};

class LevelUpFeedbackC : public eng::Component {
public:
    std::string text = "Level Up!";
    eng::AssetRef<eng::GuiStyle> textStyle;
    eng::AssetRef<eng::AudioClip> sound;
    eng::TemplateRef effect;  // spawned at the hero's feet as its child
    float showSeconds = 2.5f;  // unscaled

    bool showing() const { return hideAt_ > 0; }

    void Start() override;
    void Update() override;
    void OnGUI() override;
    static void Reflect(eng::Reflector<LevelUpFeedbackC>& r);

private:
    int lastLevel_ = 0;
    double hideAt_ = 0;  // unscaled; 0 while hidden
};

}  // namespace game

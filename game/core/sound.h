#pragma once
// A one-shot sound on an object's own AudioSource (the hero, a shop, a talker), so it
// follows that object's loudness and place. No clip or no source: silent.
#include "engine/core/assets.h"

namespace eng {
class AudioClip;
class GameObject;
class World;
}  // namespace eng

namespace game {

void PlayOneShotOn(eng::GameObject& obj, const eng::AssetRef<eng::AudioClip>& clip);

// Footsteps and engines: plays the clip once whenever obj's source has fallen silent, so
// calling it every frame of a walk gives one step after another.
void PlayWhileQuiet(eng::GameObject& obj, const eng::AssetRef<eng::AudioClip>& clip);

// The interface's one voice (a press, a typed letter, a page turned, a window opened or
// closed): the default skin's press sound, at most once a frame.
void PlayInterfaceClick(eng::World& world);

}  // namespace game

/*
 * Plays sounds on an object's own AudioSource or through the interface, doing nothing when the
 * clip, source or interface is absent.
 */
#include "game/core/sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/interface.h"

namespace game {

void PlayOneShotOn(eng::GameObject& obj, const eng::AssetRef<eng::AudioClip>& clip) {
    if (!clip) return;
    if (auto* source = obj.GetComponent<eng::AudioSource>()) source->PlayOneShot(*clip);
}

// A clip requested while the source is playing is dropped, not queued, so repeated calls do not
// pile up.
void PlayWhileQuiet(eng::GameObject& obj, const eng::AssetRef<eng::AudioClip>& clip) {
    if (!clip) return;
    if (auto* source = obj.GetComponent<eng::AudioSource>(); source && !source->isPlaying()) source->PlayOneShot(*clip);
}

void PlayInterfaceClick(eng::World& world) {
    if (auto* ui = world.FindSystem<eng::Interface>()) ui->Press();
}

}  // namespace game

#include "game/core/sound.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace game {

void PlayOneShotOn(eng::GameObject& obj, const eng::AssetRef<eng::AudioClip>& clip) {
    if (!clip) return;
    if (auto* source = obj.GetComponent<eng::AudioSource>()) source->PlayOneShot(*clip);
}

}  // namespace game

/*
 * Plays a counter's done and refused clips as one-shots on the given hero, and lists both for
 * reflection.
 */
#include "game/items/trade_sounds.h"

#include "engine/audio/audio_clip.h"
#include "game/core/sound.h"

namespace game {

void TradeSounds::Done(eng::GameObject& hero) const { PlayOneShotOn(hero, done); }
void TradeSounds::Refused(eng::GameObject& hero) const { PlayOneShotOn(hero, refused); }
void TradeSounds::Reflect(eng::Reflector<TradeSounds>& r) { ENG_FIELDS(r, done, refused); }

}  // namespace game

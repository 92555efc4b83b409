#pragma once
// The sounds of a counter (the shops, the crafting stations): a purchase, sale or craft
// done, and one refused ("Not Enough Cash", "Inventory Full", missing ingredients).
// They play on the hero, whose AudioSource goes on while the window pauses the game.
#include "engine/core/assets.h"
#include "engine/core/reflect.h"

namespace eng {
class AudioClip;
class GameObject;
}  // namespace eng

namespace game {

struct TradeSounds {
    eng::AssetRef<eng::AudioClip> done;     // none: silent
    eng::AssetRef<eng::AudioClip> refused;  // none: silent

    void Done(eng::GameObject& hero) const;
    void Refused(eng::GameObject& hero) const;
    static void Reflect(eng::Reflector<TradeSounds>& r);
};

}  // namespace game

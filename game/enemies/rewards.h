#pragma once
// What a defeated monster leaves behind. These sit on corpse templates and act
// once, on the corpse's first frame; a template combines them as it needs.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace game {

// Gives experience to the hero and to the first ally ("Ally"; not "Ally2"/"Ally3").
class GainEXPC : public eng::Component {
public:
    int expGain = 20;                     // experience each of them receives in full
    eng::Ref<eng::GameObject> player;     // the hero; the object tagged "Player" when unset
    eng::Ref<eng::GameObject> alliance;   // the ally; an object tagged "Ally" when unset

    void Start() override;
    static void Reflect(eng::Reflector<GainEXPC>& r);
};

// Rolls the loot table and spawns at most one pickup at the corpse.
class DropItemC : public eng::Component {
public:
    // One loot entry: a roll r with dropRateMin <= r <= dropRateMax drops the pickup.
    struct ItemDr {
        eng::TemplateRef itemPrefab;  // the pickup; unset drops nothing
        int dropRateMin = 0;
        int dropRateMax = 0;
        static void Reflect(eng::Reflector<ItemDr>& r);
    };

    std::vector<int> dropRate1, dropRate2;  // carried for scene data; no rule reads them
    int dropPercentMax = 100;               // the roll is a whole number from 0 to dropPercentMax - 1
    std::vector<ItemDr> itemDrop = std::vector<ItemDr>(3);  // walked in order; the first match wins

    void Start() override;
    static void Reflect(eng::Reflector<DropItemC>& r);
};

// Brings a fresh monster back at a random spawn point after a delay, then removes
// its own object. With no spawn point it removes itself at once.
class RespawnMonsterC : public eng::Component {
public:
    eng::TemplateRef enemy;             // the monster to spawn
    std::string pointName = "SpawnPoint";  // tag of the spawn points
    float delay = 3;                    // seconds of game time before the spawn
    float randomPoint = 10;             // largest offset added to x and to z, metres (0 to this, each)

    void Start() override;
    eng::Routine Respawn();
    static void Reflect(eng::Reflector<RespawnMonsterC>& r);
};

// Removes its own object `duration` seconds of game time after its first frame.
class DestroyObjectC : public eng::Component {
public:
    float duration = 1.5f;

    void Start() override;
    static void Reflect(eng::Reflector<DestroyObjectC>& r);
};

}  // namespace game

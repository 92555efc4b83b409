#pragma once
// Scene changes that are not teleporters: a timed scene changer, the keep-alive that
// makes an object survive scene loads, the check point that records where a retry
// after death starts, and the save a scene's story makes for the player.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class AudioClip;
}  // namespace eng

namespace game {

class ChangeScene : public eng::Component {
public:
    std::string teleportToMap = "Castle";              // scene loaded by name
    std::string spawnPointName = "PlayerSpawnPointC";  // kept for scene data; the hero keeps its own
    float delay = 10;                                  // seconds of game time before the load

    void Start() override;
    // Loads `teleportToMap` at once (for a button).
    void ChangeMap();
    eng::Routine loadSceneAfterDelay(float waitbySecs);

    static void Reflect(eng::Reflector<ChangeScene>& r);
};

// Detaches its object from its parent (keeping the world position) and keeps it alive
// across scene loads: the hero, its camera and what travels with them carry it.
class DontDestroyOnloadC : public eng::Component {
public:
    void Awake() override;
    static void Reflect(eng::Reflector<DontDestroyOnloadC>&) {}
};

// A trigger volume: the hero touching it records its position for the retry.
class CheckPointC : public eng::Component {
public:
    eng::Ref<eng::GameObject> player;  // the hero that touched it last
    eng::AssetRef<eng::AudioClip> sound;  // on the hero at each touch; none: silent

    void OnTriggerEnter(eng::Collider& other) override;
    // "PreviousSave" = 10 and the hero's position as the retry point; logs "Saved".
    void SaveData();

    static void Reflect(eng::Reflector<CheckPointC>& r);
};

// Saves the game into the hero's current slot on its first frame, as the pause menu's
// "Save Game" does: a scene shows it when the story reaches a point the slot must keep
// (the ending). Without a hero carrying a save store it saves nothing and says so.
class SaveOnShowC : public eng::Component {
public:
    void Start() override;
    static void Reflect(eng::Reflector<SaveOnShowC>&) {}
};

}  // namespace game

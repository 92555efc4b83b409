#pragma once
// Teleporters: trigger volumes that freeze the hero for 1.1 s and then load another
// scene, where the spawner places the hero at the spawn point written into it.
//
// Four variants share this implementation and differ in their row:
//
//                  teleportToMap   before loading
//   TeleporterC    "BaseCamp"      nothing
//   TeleporterAds  "Class"         nothing
//   TeleporterG    "City"          "DestroySelf" to every object tagged "Mount", so mounts stay
//   TeleporterO    "BaseCamp"      the main camera and the hero destroyed, time scale 1: the
//                                  destination scene creates a hero of its own
//
// One teleport is in flight per teleporter; a hero gone by the end of the wait ends it.
// A destination outside the build list is refused with a log line: the hero is unfrozen
// and stays where it is.
#include <string>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {
class AudioClip;
}

namespace game {

class Teleporter : public eng::Component {
public:
    enum class BeforeLoad { Nothing, SendMountsAway, DropHero };

    std::string teleportToMap;
    std::string spawnPointName = "PlayerSpawnPointC";  // written into the hero's StatusC
    eng::AssetRef<eng::AudioClip> teleportSound;       // played on the hero as it freezes; none: silent

    void OnTriggerEnter(eng::Collider& other) override;
    // The timed routine: freeze, wait 1.1 s, unfreeze, the variant's step, load.
    eng::Routine ChangeMap(eng::Ref<eng::GameObject> player);

    static constexpr float kFreezeSeconds = 1.1f;

protected:
    Teleporter(std::string map, BeforeLoad step) : teleportToMap(std::move(map)), step_(step) {}
    template <class T>
    static void ReflectTeleporter(eng::Reflector<T>& r);

private:
    void DoBeforeLoad(eng::GameObject& hero);
    BeforeLoad step_;
    eng::RoutineId inFlight_ = 0;
};

class TeleporterC : public Teleporter {
public:
    TeleporterC() : Teleporter("BaseCamp", BeforeLoad::Nothing) {}
    static void Reflect(eng::Reflector<TeleporterC>& r);
};

class TeleporterAds : public Teleporter {
public:
    TeleporterAds() : Teleporter("Class", BeforeLoad::Nothing) {}
    static void Reflect(eng::Reflector<TeleporterAds>& r);
};

class TeleporterG : public Teleporter {
public:
    bool allowMountEnter = true;  // kept for scene data; not read
    TeleporterG() : Teleporter("City", BeforeLoad::SendMountsAway) {}
    static void Reflect(eng::Reflector<TeleporterG>& r);
};

class TeleporterO : public Teleporter {
public:
    TeleporterO() : Teleporter("BaseCamp", BeforeLoad::DropHero) {}
    static void Reflect(eng::Reflector<TeleporterO>& r);
};

}  // namespace game

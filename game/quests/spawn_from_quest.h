#pragma once
// An object that exists only while a quest stands within a progress window: once the
// hero exists (the scene's spawner may create it after this object's first frame),
// spawnPrefab is created here if the quest is in the hero's log with
// progressAbove <= progress < progressBelow. It decides once.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class SpawnFromQuestC : public eng::Component {
public:
    int questId = 1;
    eng::TemplateRef spawnPrefab;
    int progressAbove = 0;             // lowest progress that spawns
    int progressBelow = 9999;          // progress from which nothing spawns
    eng::Ref<eng::GameObject> player;  // the hero, found by its tag

    // Decides for the hero there is now (nothing when there is none).
    void Spawn();

    void Start() override;
    static void Reflect(eng::Reflector<SpawnFromQuestC>& r);

private:
    eng::Routine SpawnOnceHeroExists();
};

}  // namespace game

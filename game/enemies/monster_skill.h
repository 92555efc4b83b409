#pragma once
// A monster's special attacks. Beside the monster's brain (AIenemyC), it waits
// 1.5 s after creation, then every `delay` seconds picks one entry of `skillSet`
// and asks the brain to cast it. The cast effect shows and the waits run whether
// or not the brain accepts (it refuses a target beyond skillDistance, a silenced
// or frozen monster, or a cast already running).
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/routine.h"

namespace eng {
class AnimationClip;
}

namespace game {

class MonsterSkillC : public eng::Component {
public:
    struct SkillSetting {
        eng::TemplateRef skillPrefab;                      // the attack object, with a payload
        eng::AssetRef<eng::AnimationClip> skillAnimation;  // its name is the clip or animator state played
        eng::TemplateRef castEffect;                       // shown on the monster while casting; optional
        float castTime = 0;                                // seconds from the start of the cast to the spawn
        float delayTime = 0;                               // seconds after the spawn before the next attempt
        static void Reflect(eng::Reflector<SkillSetting>& r);
    };

    eng::Ref<eng::GameObject> mainModel;  // where the cast effect appears; the own object when unset
    float skillDistance = 4.5f;           // metres: the skill is cast only at a target nearer than this
    float delay = 2;                      // seconds between attempts
    bool begin = false;                   // set 1.5 s after the first frame
    bool onSkill = false;                 // an attempt runs
    float wait = 0;                       // seconds since the last attempt ended
    std::vector<SkillSetting> skillSet = std::vector<SkillSetting>(1);  // drawn uniformly; empty: nothing is cast

    void Start() override;
    void Update() override;
    eng::Routine UseSkill();
    static void Reflect(eng::Reflector<MonsterSkillC>& r);

private:
    eng::Routine Arm();
    void WarnOnce(std::string_view line);
    bool warned_ = false;
};

}  // namespace game

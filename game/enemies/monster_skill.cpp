#include "game/enemies/monster_skill.h"

#include "engine/anim/clip.h"
#include "engine/core/world.h"
#include "game/combat/status.h"
#include "game/enemies/ai_enemy.h"

namespace game {

namespace {
constexpr float kArmingTime = 1.5f;  // seconds after the first frame before the first attempt
}

void MonsterSkillC::Start() {
    if (!mainModel) mainModel = &gameObject();
    StartRoutine(Arm());
}

eng::Routine MonsterSkillC::Arm() {
    co_await eng::Wait(kArmingTime);
    begin = true;
}

void MonsterSkillC::Update() {
    if (!begin || onSkill) return;
    if (wait >= delay) {
        StartRoutine(UseSkill());
        wait = 0;
    } else {
        wait += world().time.deltaTime;
    }
}

// A gap in the scene data is logged once: the monster keeps attempting every `delay` seconds.
void MonsterSkillC::WarnOnce(std::string_view line) {
    if (!warned_) world().log.Warning(line);
    warned_ = true;
}

eng::Routine MonsterSkillC::UseSkill() {
    StatusC* status = GetComponent<StatusC>();
    if (status && status->freeze) co_return;
    if (skillSet.empty()) {
        WarnOnce("Please assign Skill Set");
        co_return;
    }
    // Every entry has the same chance, the last one included.
    const SkillSetting& skill = skillSet[world().random.Range(0, static_cast<int>(skillSet.size()))];
    onSkill = true;
    eng::Ref<eng::GameObject> effect;
    if (skill.castEffect) {
        eng::Transform& at = mainModel ? mainModel->transform() : transform();
        effect = world().Instantiate(skill.castEffect, at.position(), at.rotation(), &transform());
    }
    if (EnemyBrain* brain = GetComponent<EnemyBrain>()) {
        std::string anim = skill.skillAnimation ? skill.skillAnimation->name : std::string();
        brain->StartRoutine(brain->UseSkill(skill.skillPrefab, skill.castTime, skill.delayTime, anim, skillDistance));
    } else {
        WarnOnce("Please assign AIenemyC");
    }
    float delayTime = skill.delayTime;  // the entry may be edited while this waits
    co_await eng::Wait(skill.castTime);
    if (eng::GameObject* e = effect.get()) world().Destroy(*e);
    co_await eng::Wait(delayTime);
    onSkill = false;
}

void MonsterSkillC::SkillSetting::Reflect(eng::Reflector<SkillSetting>& r) {
    ENG_FIELDS(r, skillPrefab, skillAnimation, castEffect, castTime, delayTime);
}

void MonsterSkillC::Reflect(eng::Reflector<MonsterSkillC>& r) {
    ENG_FIELDS(r, mainModel, skillDistance, delay, begin, onSkill, wait, skillSet);
    ENG_METHODS(r, UseSkill);
}

}  // namespace game

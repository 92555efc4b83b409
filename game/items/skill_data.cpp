#include "game/items/skill_data.h"

#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"

namespace game {

void Skil::Reflect(eng::Reflector<Skil>& r) {
    r.Field("skillName", &Skil::skillName).Field("icon", &Skil::icon).Field("iconSprite", &Skil::iconSprite);
    r.Field("iconDown", &Skil::iconDown).Field("description", &Skil::description);
    r.Field("skillPrefab", &Skil::skillPrefab).Field("skillAnimation", &Skil::skillAnimation);
    r.Field("manaCost", &Skil::manaCost).Field("cantStack", &Skil::cantStack);
}

const Skil* SkillDataC::Find(int id) const {
    return id >= 0 && size_t(id) < skill.size() ? &skill[size_t(id)] : nullptr;
}

void SkillDataC::Reflect(eng::Reflector<SkillDataC>& r) { r.Field("skill", &SkillDataC::skill); }

}  // namespace game

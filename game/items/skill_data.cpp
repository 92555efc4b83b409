/*
 * Finds skill records by number and lists the record fields for reflection.
 */
#include "game/items/skill_data.h"

#include "engine/anim/clip.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"

namespace game {

void Skil::Reflect(eng::Reflector<Skil>& r) {
    ENG_FIELDS(r, skillName, icon, iconSprite, iconDown, description, skillPrefab, skillAnimation, manaCost, cantStack);
}

// With the default three records, 0 to 2 give a pointer into the vector, while -1 and 3 give null.
const Skil* SkillDataC::Find(int id) const {
    return id >= 0 && size_t(id) < skill.size() ? &skill[size_t(id)] : nullptr;
}

void SkillDataC::Reflect(eng::Reflector<SkillDataC>& r) { ENG_FIELDS(r, skill); }

}  // namespace game

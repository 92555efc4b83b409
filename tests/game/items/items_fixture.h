#pragma once
// A hero with StatusC and the skill and status windows, a skill database, and
// pointer input played through the real interface.
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/items/skill_data.h"
#include "game/items/skill_window.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace items_test {

// Skills 1..5 of the test database; 0 is the empty record.
inline constexpr int kFire = 1, kIce = 2, kBolt = 3, kHeal = 4, kQuake = 5;

class ItemsWorld : public test::WorldTest {
protected:
    ItemsWorld() {
        database = &Spawn(R"({"name": "SkillDatabase", "components": [{"type": "SkillDataC", "fields": {"skill": [
            {"skillName": ""},
            {"skillName": "Fireball", "description": "Burns", "manaCost": 12, "icon": "texture:ui/button_round", "iconSprite": "sprite:ui/button_round"},
            {"skillName": "Ice Lance", "description": "Freezes", "manaCost": 15, "icon": "texture:ui/stick_base", "iconSprite": "sprite:ui/stick_base"},
            {"skillName": "Bolt", "manaCost": 20, "icon": "texture:ui/stick_knob", "iconSprite": "sprite:ui/stick_knob"},
            {"skillName": "Heal", "manaCost": 8},
            {"skillName": "Quake", "manaCost": 30}]}}]})");
    }

    // The hero; `windowFields` is JSON for SkillWindowC's fields (without braces).
    eng::GameObject& Hero(const std::string& windowFields = "", const std::string& extra = "") {
        eng::GameObject& h = test::SpawnCharacter(
            world(), {.name = "Hero",
                      .tag = "Player",
                      .components = R"({"type": "SkillWindowC", "fields": {)" + windowFields + "}}" + extra});
        h.GetComponent<game::SkillWindowC>()->database = database;
        return h;
    }
    static game::StatusC& Status(eng::GameObject& o) { return *o.GetComponent<game::StatusC>(); }
    static game::SkillWindowC& Skills(eng::GameObject& o) { return *o.GetComponent<game::SkillWindowC>(); }

    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    // The first drawn record of a window whose caption is `caption` (any kind).
    const eng::DrawRecord* Drawn(std::string_view caption, int window = -2) {
        for (const eng::DrawRecord* r : drawn().records())
            if (r->caption == caption && (window == -2 || r->window == window)) return r;
        return nullptr;
    }
    // Clicks the record's centre, then runs a frame so the next draw list shows the result.
    void Click(const eng::DrawRecord* r) {
        ASSERT_NE(r, nullptr);
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }

    eng::Ref<eng::GameObject> database;
};

}  // namespace items_test

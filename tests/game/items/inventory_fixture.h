/*
 * Builds a small, fully known item world for the tests that derive from it. The constructor
 * registers the templates and spawns the item database, and Hero() then spawns a character wired
 * to that database and to its own body models and weapon holder. After that a test changes the
 * components through the accessors, advances the world by frames, key presses or clicks, and reads
 * the result from the components or the draw list. The database must exist before a hero is made,
 * and references into the hero go by object name, so its names and paths have to change together.
 */
#pragma once
// A hero with StatusC, AttackTriggerC and InventoryC over a small item database: usable
// items 1..5 and equipment 1..20 (1 sword, 2 spear, 3 rod without a model, 4 charm
// armour, 11..20 costumes), a weapon holder in the hand and the eleven body models.
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/items/inventory.h"
#include "game/items/item_data.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace inventory_test {

// Usable items.
inline constexpr int kPotion = 1, kEther = 2, kSeed = 3, kJelly = 4, kOre = 5;
// Equipment.
inline constexpr int kSword = 1, kSpear = 2, kRod = 3, kCharm = 4;

// Base of the item tests. It owns no objects itself: the world does, and `database` is a reference
// that tests also hand to stations and panels.
class InventoryWorld : public test::WorldTest {
protected:
    // The templates are added first because the equipment list, and later the hero, refer to them
    // by name.
    InventoryWorld() {
        AddFile("templates/test/SwordModel.json", R"({"name": "SwordModel"})");
        AddFile("templates/test/SpearModel.json", R"({"name": "SpearModel"})");
        AddFile("templates/test/Fist.json", R"({"name": "Fist"})");
        AddFile("templates/test/Thrust.json", R"({"name": "Thrust"})");
        // Entry 0 is blank, so an id is simply the index in the list and 0 can stand for nothing.
        // New pieces must go at the end, or the constants above no longer match.
        std::string equipment = R"({"itemName": "", "attack": 0},
            {"itemName": "Sword", "attack": 5, "model": "template:test/SwordModel", "icon": "texture:ui/button_round",
             "iconSprite": "sprite:ui/button_round"},
            {"itemName": "Spear", "attack": 9, "defense": 1, "model": "template:test/SpearModel",
             "attackPrefab": "template:test/Thrust", "whileAttack": "Immobile", "attackSpeed": 0.3,
             "attackDelay": 0.2, "range": 3, "weaponType": 2,
             "attackCombo": ["clip:humanoid/attack2", "clip:humanoid/attack3"],
             "idleAnimation": "clip:humanoid/walk", "runAnimation": "clip:humanoid/back", "backAnimation": "clip:humanoid/left"},
            {"itemName": "Rod", "attack": 2, "magicAttack": 7},
            {"itemName": "Charm", "EquipmentType": "Armor", "attack": 0, "defense": 2, "magicDefense": 3})";
        // Defence equals the id, so the armour worn can be told from the hero's figures: armour 15
        // gives 15.
        for (int id = 5; id <= 20; ++id)
            equipment += R"(, {"itemName": "Armour )" + std::to_string(id) +
                         R"(", "EquipmentType": "Armor", "attack": 0, "defense": )" + std::to_string(id) + "}";
        // Usable items are indexed by id in the same way. Jelly has a healing value but is marked
        // unusable, so a gain of 99 health would show that it had been used against its flag.
        database = &Spawn(R"({"name": "ItemDatabase", "components": [{"type": "ItemDataC", "fields": {
            "usableItem": [
              {"itemName": "", "unusable": true},
              {"itemName": "Potion", "description": "Heals", "hpRecover": 50, "icon": "texture:ui/button_round"},
              {"itemName": "Ether", "mpRecover": 20},
              {"itemName": "Seed", "atkPlus": 2, "defPlus": 1, "matkPlus": 3, "mdefPlus": 4},
              {"itemName": "Jelly", "unusable": true, "hpRecover": 99},
              {"itemName": "Ore", "unusable": true}],
            "equipment": [)" + equipment + "]}}]}");
    }

    // The hero; `fields` is JSON for InventoryC's fields (without braces), `extra` more components,
    // `mover` a capsule mover (none by default).
    eng::GameObject& Hero(const std::string& fields = "", const std::string& extra = "",
                          std::optional<test::Capsule> mover = {}) {
        // The nude body starts shown and the ten costumes hidden, so a costume seen later was
        // switched on by the code under test.
        std::string bodies = R"({"name": "Nude"})";
        for (int k = 1; k <= 10; ++k) bodies += R"(, {"name": "C)" + std::to_string(k) + R"(", "active": false})";
        // The strings are pasted into JSON. A comma is put before `fields`, but `extra` follows
        // the closing brace directly, so it has to start with its own comma. The obj: paths begin
        // with "Hero", the name given here.
        eng::GameObject& h = test::SpawnCharacter(
            world(),
            {.name = "Hero",
             .tag = "Player",
             .statistics =
                 R"("maxHealth": 200, "health": 100, "maxMana": 50, "mana": 10, "atk": 10, "mainModel": "obj:Hero/Model")",
             .mover = mover,
             .components =
                 R"({"type": "AttackTriggerC", "fields": {"attackPrefab": "template:test/SwordModel", "mainModel": "obj:Hero/Model"}},
            {"type": "InventoryC", "fields": {
              "weapon": ["obj:Hero/Model/Hand/Holder"], "fistPrefab": "template:test/Fist",
              "nude": "obj:Hero/Model/Nude", "c1": "obj:Hero/Model/C1", "c2": "obj:Hero/Model/C2",
              "c3": "obj:Hero/Model/C3", "c4": "obj:Hero/Model/C4", "c5": "obj:Hero/Model/C5",
              "c6": "obj:Hero/Model/C6", "c7": "obj:Hero/Model/C7", "c8": "obj:Hero/Model/C8",
              "c9": "obj:Hero/Model/C9", "c10": "obj:Hero/Model/C10")" +
                 (fields.empty() ? "" : ", " + fields) + "}}" + extra,
             .children =
                 R"({"name": "Model", "components": [{"type": "Animation", "fields": {"clips": ["clip:humanoid/idle"]}}],
              "children": [{"name": "Hand", "transform": {"position": [0.3, 1, 0]}, "children": [
                {"name": "Holder", "transform": {"position": [0, 0, 0.2]}}]}, )" +
                 bodies + "]}"});
        // Set after the spawn and before the caller runs a frame, because the database is an
        // object of this fixture and not part of the hero's JSON.
        Inv(h).database = database;
        return h;
    }
    // The three accessors dereference without a check, so the object must carry the component;
    // what Hero() returns carries all three.
    static game::StatusC& Status(eng::GameObject& o) { return *o.GetComponent<game::StatusC>(); }
    static game::InventoryC& Inv(eng::GameObject& o) { return *o.GetComponent<game::InventoryC>(); }
    static game::AttackTriggerC& Attack(eng::GameObject& o) { return *o.GetComponent<game::AttackTriggerC>(); }
    // Which body models are shown: "nude" or "c1".."c10", space separated.
    static std::string ShownBodies(game::InventoryC& inv) {
        // Names come in a fixed order, nude first and then c1 to c10, so the result can be
        // compared as one string, such as "nude c2". Unset references are passed over, and nothing
        // shown gives an empty string.
        std::string shown;
        auto add = [&](const eng::Ref<eng::GameObject>& body, const std::string& name) {
            if (body && body->activeSelf()) shown += (shown.empty() ? "" : " ") + name;
        };
        add(inv.nude, "nude");
        const eng::Ref<eng::GameObject>* c[] = {&inv.c1, &inv.c2, &inv.c3, &inv.c4, &inv.c5,
                                                &inv.c6, &inv.c7, &inv.c8, &inv.c9, &inv.c10};
        for (int k = 0; k < 10; ++k) add(*c[k], "c" + std::to_string(k + 1));
        return shown;
    }

    // The list belongs to the interface and describes what was last drawn, so a frame has to run
    // after a change before it is looked at.
    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    // A null record, meaning the button was not found, fails here instead of crashing, though the
    // ASSERT leaves only this method and the test goes on. The centre is worked out before any
    // frame runs, while the record is current, and the added frame lets the window show the
    // outcome.
    void Click(const eng::DrawRecord* r) {
        ASSERT_NE(r, nullptr);
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }

    eng::Ref<eng::GameObject> database;
};

}  // namespace inventory_test

#pragma once
// Scenes "Title", "Camp" and "Arena" in the build list, and a hero with its statistics,
// quest log (its quest database a child), skill window and save store.
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/flow/save_load.h"
#include "game/quests/quest_stat.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace flow_test {

class FlowWorld : public test::WorldTest {
protected:
    FlowWorld() {
        LoadSceneJson("Title", R"({"objects": []})");
        LoadSceneJson("Arena", R"({"objects": [{"name": "ArenaFloor"}]})");
        LoadSceneJson("Camp", R"({"objects": [{"name": "CampFloor"}]})");
    }

    // `store` is the save store's type; `storeFields` JSON for its fields (without braces).
    eng::GameObject& Hero(const std::string& store = "SaveLoadC", const std::string& storeFields = "") {
        std::string quests = R"({"questName": ""})";
        for (int q = 1; q <= 9; ++q) quests += R"(, {"questName": "Quest )" + std::to_string(q) + R"("})";
        // The hero outlives scene loads, as its keep-alive makes it do in the game.
        eng::GameObject& h = test::SpawnCharacter(
            world(),
            {.name = "Hero",
             .tag = "Player",
             .at = {4, 0, 6},
             .statistics =
                 R"("characterName": "Aki", "playerID": 2, "maxHealth": 300, "health": 250, "maxMana": 80, "mana": 30)",
             .components = R"({"type": "QuestStatC", "fields": {"questDataBase": "obj:Hero/QuestDatabase"}},
            {"type": ")" + store +
                           R"(", "fields": {"firstScene": "Camp", "pause": "texture:menu/pause",
                "save": "texture:menu/save", "load": "texture:menu/load", "exit": "texture:menu/quit", "x": "texture:menu/close")" +
                           (storeFields.empty() ? "" : ", " + storeFields) + "}}",
             .children =
                 R"({"name": "QuestDatabase", "components": [{"type": "QuestDataC", "fields": {"questData": [)" +
                 quests + "]}}]}"});
        world().DontDestroyOnLoad(h);
        return h;
    }
    // A hero whose save store reads slot `slot` on its first frame (as the title leaves it).
    eng::GameObject& HeroInSlot(int slot, const std::string& storeFields = "") {
        prefs().SetInt("SaveSlot", slot);
        return Hero("SaveLoadC", storeFields);
    }
    static game::StatusC& Status(eng::GameObject& h) { return *h.GetComponent<game::StatusC>(); }
    static game::QuestStatC& Quests(eng::GameObject& h) { return *h.GetComponent<game::QuestStatC>(); }
    static game::SaveLoad& Store(eng::GameObject& h) { return *h.GetComponent<game::SaveLoad>(); }
    eng::PrefStore& prefs() { return world().Get<eng::PrefStore>(); }

    const eng::DrawRecord* Drawn(std::string_view caption) {
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->caption == caption) return r;
        return nullptr;
    }
    // The image button drawn with the style `style` (the pause menu's buttons).
    const eng::DrawRecord* Button(std::string_view style) {
        for (const eng::DrawRecord* r : world().Get<eng::Interface>().drawList().records())
            if (r->styleName == style && !r->texture.empty()) return r;
        return nullptr;
    }
    void Click(const eng::DrawRecord* r) {
        ASSERT_NE(r, nullptr);
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    bool LogHas(std::string_view part) {
        for (auto& l : world().log.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace flow_test

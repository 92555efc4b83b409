/*
 * Builds the world shared by the quest tests and gives them short ways to act on it and read it
 * back. The constructor spawns the quest database, and Hero then spawns a character whose quest
 * log points to it. Clicks and keys are played through an input session, while the results are
 * read from the draw list and the world's log. Quest progress lives in a static table and not in
 * the character, so a test can set it before or after a hero exists.
 */
#pragma once
// A hero with StatusC and the quest log, a quest database of nine quests (record 0
// empty), and pointer input through the real interface.
#include <string>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_stat.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace quests_test {

class QuestsWorld : public test::WorldTest {
protected:
    QuestsWorld() {
        std::string records = R"({"questName": ""})";
        // Record 0 is empty, so a quest's id is its index. Quest 3 finishes at 3 and the others at
        // 5; quest 2, for example, pays 20 cash and 40 experience.
        for (int q = 1; q <= 9; ++q)
            records += R"(, {"questName": "Quest )" + std::to_string(q) + R"(", "description": "Task )" +
                       std::to_string(q) + R"(", "finishProgress": )" + std::to_string(q == 3 ? 3 : 5) +
                       R"(, "rewardCash": )" + std::to_string(10 * q) + R"(, "rewardExp": )" +
                       std::to_string(20 * q) + "}";
        database = &Spawn(R"({"name": "QuestDatabase", "components": [{"type": "QuestDataC", "fields": {"questData": [)" +
                          records + "]}}]}");
    }

    // The fields replace the default text as a whole, so a caller that passes slots has to name
    // useLegacyUi too if it depends on it.
    eng::GameObject& Hero(const std::string& logFields = R"("useLegacyUi": true)") {
        eng::GameObject& h =
            test::SpawnCharacter(world(), {.name = "Hero",
                                           .tag = "Player",
                                           .components = R"({"type": "QuestStatC", "fields": {)" + logFields + "}}"});
        h.GetComponent<game::QuestStatC>()->questDataBase = database;
        return h;
    }
    static game::QuestStatC& Log(eng::GameObject& o) { return *o.GetComponent<game::QuestStatC>(); }
    game::QuestDataC& Db() { return *database->GetComponent<game::QuestDataC>(); }
    // Returns a reference so tests can assign through it; the id must lie inside the table.
    static int& ProgressOf(int id) { return game::QuestStatC::questProgress[size_t(id)]; }

    const eng::DrawList& drawn() { return world().Get<eng::Interface>().drawList(); }
    // The default of -2 matches a caption in whichever window it was drawn. The first match is
    // returned, or null if there is none.
    const eng::DrawRecord* Drawn(std::string_view caption, int window = -2) {
        for (const eng::DrawRecord* r : drawn().records())
            if (r->caption == caption && (window == -2 || r->window == window)) return r;
        return nullptr;
    }
    int CountDrawn(std::string_view caption) {
        int n = 0;
        for (const eng::DrawRecord* r : drawn().records()) n += r->caption == caption;
        return n;
    }
    void Click(const eng::DrawRecord* r) {
        // A failed assertion leaves just this helper; the calling test goes on.
        ASSERT_NE(r, nullptr);
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    void PressKey(std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    // Compares whole lines, so "Full" does not match a longer message containing it.
    bool LogHas(std::string_view text) {
        for (auto& l : world().log.lines())
            if (l.text == text) return true;
        return false;
    }
    int LogCount(std::string_view text) {
        int n = 0;
        for (auto& l : world().log.lines()) n += l.text == text;
        return n;
    }

    eng::Ref<eng::GameObject> database;
};

}  // namespace quests_test

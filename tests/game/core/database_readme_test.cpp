// Every database's README lists its record numbers; the table must match the records.
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "game/flow/character_data.h"
#include "game/items/crafting.h"
#include "game/items/item_data.h"
#include "game/items/skill_data.h"
#include "game/quests/quest_data.h"
#include "tests/support/fixture.h"

namespace {

// One database array: its README (under content/), the heading of its table, and its
// record names in number order (an empty name is written "(empty)" in the table).
struct Database {
    const char* readme;
    const char* heading;
    std::function<std::vector<std::string>(eng::World&)> names;
};

// The names of the records `records` of component C on the database template `path`.
template <class C, class R>
std::function<std::vector<std::string>(eng::World&)> RecordNames(const char* path, std::vector<R> C::*records,
                                                                  std::string R::*name) {
    return [=](eng::World& world) {
        std::vector<std::string> out;
        eng::GameObject* db = world.templates().TryGet(path).get();
        if (!db) return out;
        for (const R& r : db->GetComponent<C>()->*records) out.push_back(r.*name);
        return out;
    };
}

const Database kDatabases[] = {
    {"templates/skills/README.md", "## Record numbers",
     RecordNames("skills/SkillDatabase", &game::SkillDataC::skill, &game::Skil::skillName)},
    {"templates/items/README.md", "## Record numbers: usable items",
     RecordNames("items/ItemDatabase", &game::ItemDataC::usableItem, &game::Usable::itemName)},
    {"templates/items/README.md", "## Record numbers: equipment",
     RecordNames("items/ItemDatabase", &game::ItemDataC::equipment, &game::Equip::itemName)},
    {"templates/items/README.md", "## Record numbers: recipes",
     RecordNames("items/RecipeDatabase", &game::CraftingDataC::craftingData, &game::CraftData::itemName)},
    {"templates/quests/README.md", "## Record numbers",
     RecordNames("quests/QuestDatabase", &game::QuestDataC::questData, &game::Quest::questName)},
    {"templates/flow/README.md", "## Record numbers",
     RecordNames("flow/CharacterDatabase", &game::CharacterDataC::player, &game::PlayerData::playerName)},
};

// The rows "| n | name | ..." under `heading`.
std::vector<std::pair<int, std::string>> TableOf(const std::filesystem::path& path, const std::string& heading) {
    std::ifstream in(path);
    std::vector<std::pair<int, std::string>> rows;
    bool inSection = false;
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([^|]*?)\s*\|)");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == heading;
        std::smatch m;
        if (inSection && std::regex_search(line, m, row)) rows.emplace_back(std::stoi(m[1]), m[2]);
    }
    return rows;
}

class DatabaseReadmeTest : public test::WorldTest {};

TEST_F(DatabaseReadmeTest, EachReadmeTableNumbersEveryRecordOfItsDatabase) {
    for (const Database& d : kDatabases) {
        const auto names = d.names(world());
        ASSERT_FALSE(names.empty()) << d.readme;
        // A path join: GCC 12 warns falsely (-Warray-bounds) on the string move inlined in a + b + c.
        const auto rows = TableOf(std::filesystem::path(ARPG_CONTENT_DIR) / d.readme, d.heading);
        ASSERT_EQ(rows.size(), names.size()) << d.readme << ": one row per record";
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, int(i)) << d.readme;
            EXPECT_EQ(rows[i].second, names[i].empty() ? "(empty)" : names[i]) << d.readme << " record " << i;
        }
    }
}

}  // namespace

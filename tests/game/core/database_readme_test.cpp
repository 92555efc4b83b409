// Every database's README lists its record numbers; the table must match the records.
#include <fstream>
#include <regex>
#include <sstream>

#include "game/items/crafting.h"
#include "game/items/item_data.h"
#include "game/items/skill_data.h"
#include "tests/support/fixture.h"

namespace {

// One database array: its README (under content/), the heading of its table, and its
// record names in number order (an empty name is written "(empty)" in the table).
struct Database {
    const char* readme;
    const char* heading;
    std::function<std::vector<std::string>(eng::World&)> names;
};

std::vector<std::string> SkillNames(eng::World& world) {
    std::vector<std::string> out;
    eng::GameObject* db = world.templates().TryGet("skills/SkillDatabase").get();
    if (!db) return out;
    for (const auto& s : db->GetComponent<game::SkillDataC>()->skill) out.push_back(s.skillName);
    return out;
}

// The names of one array of the item database.
template <class Record>
std::function<std::vector<std::string>(eng::World&)> ItemNames(std::vector<Record> game::ItemDataC::*array) {
    return [array](eng::World& world) {
        std::vector<std::string> out;
        eng::GameObject* db = world.templates().TryGet("items/ItemDatabase").get();
        if (!db) return out;
        for (const Record& r : db->GetComponent<game::ItemDataC>()->*array) out.push_back(r.itemName);
        return out;
    };
}

const Database kDatabases[] = {
    {"templates/skills/README.md", "## Record numbers", SkillNames},
    {"templates/items/README.md", "## Record numbers: usable items", ItemNames(&game::ItemDataC::usableItem)},
    {"templates/items/README.md", "## Record numbers: equipment", ItemNames(&game::ItemDataC::equipment)},
    {"templates/items/README.md", "## Record numbers: recipes", [](eng::World& world) {
         std::vector<std::string> out;
         eng::GameObject* db = world.templates().TryGet("items/RecipeDatabase").get();
         if (!db) return out;
         for (const auto& r : db->GetComponent<game::CraftingDataC>()->craftingData) out.push_back(r.itemName);
         return out;
     }},
};

// The rows "| n | name | ..." under `heading`.
std::vector<std::pair<int, std::string>> TableOf(const std::string& path, const std::string& heading) {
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
        const auto rows = TableOf(std::string(ARPG_CONTENT_DIR) + "/" + d.readme, d.heading);
        ASSERT_EQ(rows.size(), names.size()) << d.readme << ": one row per record";
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, int(i)) << d.readme;
            EXPECT_EQ(rows[i].second, names[i].empty() ? "(empty)" : names[i]) << d.readme << " record " << i;
        }
    }
}

}  // namespace

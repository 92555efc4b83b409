// Every database's README lists its record numbers; the table must match the records.
#include <fstream>
#include <regex>
#include <sstream>

#include "game/items/skill_data.h"
#include "tests/support/fixture.h"

namespace {

// One database: its README (under content/) and its record names in number order
// (an empty name is written "(empty)" in the table).
struct Database {
    const char* readme;
    std::function<std::vector<std::string>(eng::World&)> names;
};

std::vector<std::string> SkillNames(eng::World& world) {
    std::vector<std::string> out;
    eng::GameObject* db = world.templates().TryGet("skills/SkillDatabase").get();
    if (!db) return out;
    for (const auto& s : db->GetComponent<game::SkillDataC>()->skill) out.push_back(s.skillName);
    return out;
}

const Database kDatabases[] = {
    {"templates/skills/README.md", SkillNames},
};

// The rows "| n | name | ..." under the heading "## Record numbers".
std::vector<std::pair<int, std::string>> TableOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::pair<int, std::string>> rows;
    bool inSection = false;
    const std::regex row(R"(^\|\s*(\d+)\s*\|\s*([^|]*?)\s*\|)");
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("## ")) inSection = line == "## Record numbers";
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
        const auto rows = TableOf(std::string(ARPG_CONTENT_DIR) + "/" + d.readme);
        ASSERT_EQ(rows.size(), names.size()) << d.readme << ": one row per record";
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].first, int(i)) << d.readme;
            EXPECT_EQ(rows[i].second, names[i].empty() ? "(empty)" : names[i]) << d.readme << " record " << i;
        }
    }
}

}  // namespace

#pragma once
// Checked identifiers: an identifier read from save data or scene data (an item,
// equipment, quest, skill, scene, character, step or switch number or name) is
// checked against its database or table before use. An unknown one is logged in one
// line naming the table and replaced by 0 (or empty text), which every table reads
// as "none", so damaged data never indexes past a table.
#include <functional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

namespace game {

// `id` when it is 0 or `known(id)`; otherwise 0 and the log line
// "Unknown <table> id <id> in <source>; using none".
int CheckedId(eng::World& world, std::string_view table, std::string_view source, int id,
              const std::function<bool(int)>& known);
// The same for a table indexed 0 to count - 1.
int CheckedIndex(eng::World& world, std::string_view table, std::string_view source, int id, size_t count);
// `name` when it is empty or `known(name)`; otherwise empty text and the log line
// "Unknown <table> "<name>" in <source>; using none".
std::string CheckedName(eng::World& world, std::string_view table, std::string_view source, std::string_view name,
                        const std::function<bool(std::string_view)>& known);

}  // namespace game

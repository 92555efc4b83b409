/*
 * Lets an identifier through when it is "none" or the caller's test knows it, and otherwise logs a
 * warning and returns "none". CheckedIndex only supplies a range test to CheckedId.
 */
#include "game/core/checked_id.h"

#include "engine/core/world.h"

namespace game {

int CheckedId(eng::World& world, std::string_view table, std::string_view source, int id,
              const std::function<bool(int)>& known) {
    if (id == 0 || known(id)) return id;
    world.log.Warning("Unknown " + std::string(table) + " id " + std::to_string(id) + " in " + std::string(source) +
                      "; using none");
    return 0;
}

int CheckedIndex(eng::World& world, std::string_view table, std::string_view source, int id, size_t count) {
    // A count of 5 accepts 1 to 4. Negative values fail the first test, before the cast to
    // unsigned; 0 never gets here.
    return CheckedId(world, table, source, id, [count](int i) { return i > 0 && static_cast<size_t>(i) < count; });
}

std::string CheckedName(eng::World& world, std::string_view table, std::string_view source, std::string_view name,
                        const std::function<bool(std::string_view)>& known) {
    if (name.empty() || known(name)) return std::string(name);
    world.log.Warning("Unknown " + std::string(table) + " \"" + std::string(name) + "\" in " + std::string(source) +
                      "; using none");
    return {};
}

}  // namespace game

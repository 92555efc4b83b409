/*
 * Keeps the latest dialogue pages, oldest first, skipping those whose four lines are all empty
 * even if a speaker is given.
 */
#include "game/core/reading.h"

#include "engine/core/world.h"

namespace game {

Reading& Reading::Of(eng::World& world) { return world.Get<Reading>(); }

void Reading::Record(std::string speaker, std::array<std::string, 4> lines) {
    bool empty = true;
    for (const std::string& l : lines) empty = empty && l.empty();
    if (empty) return;
    pages_.push_back({std::move(speaker), std::move(lines)});
    if (pages_.size() > kPagesKept) pages_.pop_front();
}

}  // namespace game

/*
 * Returns the world's DevSections system, adding one on the first request.
 */
#include "engine/core/dev_sections.h"

#include "engine/core/world.h"

namespace eng {

DevSections& DevSectionsOf(World& world) {
    if (DevSections* s = world.FindSystem<DevSections>()) return *s;
    return world.AddSystem<DevSections>();
}

}  // namespace eng

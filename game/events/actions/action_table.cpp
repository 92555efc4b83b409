/*
 * Builds the action table on the first call to Table and returns that same constant table
 * afterwards.
 */
#include "game/events/actions/action_table.h"

#include <cassert>

namespace game::actions {

const ActionTable& Table() {
    static const ActionTable table = [] {
        ActionTable t{};
        AddFlow(t);
        AddObjects(t);
        AddAnimationSound(t);
        AddCameraScreen(t);
        AddInterfaceImages(t);
        AddRewards(t);
        AddScenes(t);
        // Rows start null, so one that no family filled is caught here, unless NDEBUG removes the
        // assert.
        for ([[maybe_unused]] Action a : t) assert(a && "an action without a row");
        return t;
    }();
    return table;
}

}  // namespace game::actions

/*
 * Maps an attack's side to the body tags it reaches; the tags open to ailments are a subset of
 * those open to damage.
 */
#include "game/core/types.h"

namespace game {

bool IsHostile(std::string_view side, std::string_view tag) {
    if (side == kSidePlayer) return tag == tags::kEnemy || tag == tags::kNpc;
    if (side == kSideEnemy)
        return tag == tags::kPlayer || tag == tags::kAlly || tag == tags::kAlly2 || tag == tags::kAlly3;
    // An unknown side hurts nobody.
    return false;
}

bool CanAfflict(std::string_view side, std::string_view tag) {
    if (side == kSidePlayer) return tag == tags::kEnemy;
    if (side == kSideEnemy) return tag == tags::kPlayer || tag == tags::kAlly;
    return false;
}

}  // namespace game

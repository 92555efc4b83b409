/*
 * Calls each subsystem's own Register on the one World it is given. The calls run strictly in the
 * order written, so a subsystem that looks up something another one adds has to stay below it.
 */
#include "game/register.h"

#include "game/combat/register.h"
#include "game/companions/register.h"
#include "game/control/register.h"
#include "game/core/register.h"
#include "game/flow/register.h"
#include "game/enemies/register.h"
#include "game/events/register.h"
#include "game/items/register.h"
#include "game/quests/register.h"
#include "game/settings/register.h"
#include "game/vehicles/register.h"
#include "game/world/register.h"

namespace game {

void Register(eng::World& world) {
    // One line per subsystem folder.
    core::Register(world);
    flow::Register(world);
    combat::Register(world);
    control::Register(world);
    // This call also loads and applies the stored settings, so whatever Settings::Apply looks up
    // must exist by now.
    settings::Register(world);
    enemies::Register(world);
    items::Register(world);
    quests::Register(world);
    events::Register(world);
    companions::Register(world);
    vehicles::Register(world);
    world::Register(world);
}

}  // namespace game

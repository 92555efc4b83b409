/*
 * Registers two component types and adds two systems. Load runs as soon as Settings exists, so the
 * stored values are applied before SettingsWindow is added.
 */
#include "game/settings/register.h"

#include "game/settings/backlog.h"
#include "game/settings/settings.h"
#include "game/settings/settings_window.h"
#include "game/settings/touch_layout.h"

namespace game::settings {

void Register(eng::World& world) {
    ENG_COMPONENT(world.registry(), TouchLayoutC);
    ENG_COMPONENT(world.registry(), DialogueBacklogC);
    world.AddSystem<Settings>(world).Load();
    world.AddSystem<SettingsWindow>(world);
}

}  // namespace game::settings

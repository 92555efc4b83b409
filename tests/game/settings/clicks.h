#pragma once
// Finding a control of the last interface pass by caption, and clicking it.
#include <string_view>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"

namespace test {

inline const eng::DrawRecord* Drawn(eng::World& world, std::string_view caption,
                                    eng::DrawKind kind = eng::DrawKind::Button) {
    for (const eng::DrawRecord* r : world.Get<eng::Interface>().drawList().records())
        if (r->kind == kind && r->caption == caption) return r;
    return nullptr;
}

// Clicks the button with this caption (and runs a frame after); false when none is drawn.
inline bool Click(eng::World& world, std::string_view caption) {
    const eng::DrawRecord* r = Drawn(world, caption);
    if (!r) return false;
    eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world.screen)).Frame()).Run(world);
    return true;
}

}  // namespace test

#pragma once
// How the player reads dialogue: the pace of typed text (a setting) and the pages
// shown lately (the backlog). Dialogue writes pages here and reads the pace; the
// settings write the pace and the backlog window reads the pages, so neither knows
// the other. The world's one (installed by core::Register): Reading::Of(world).
#include <array>
#include <deque>
#include <string>

#include "engine/core/system.h"

namespace eng {
class World;
}

namespace game {

class Reading : public eng::System {
public:
    static Reading& Of(eng::World& world);

    // Multiplies a text's own delay between letters: 2 types at half speed, 0.5 at double.
    float letterDelayScale = 1;
    bool instant = false;  // pages appear whole at once

    // Seconds between letters for a text authored with `authored` seconds.
    float LetterDelay(float authored) const { return authored * letterDelayScale; }

    struct Page {
        std::string speaker;
        std::array<std::string, 4> lines;
    };
    static constexpr size_t kPagesKept = 30;
    // A page as it opens; the oldest beyond kPagesKept is dropped. Empty pages are not kept.
    void Record(std::string speaker, std::array<std::string, 4> lines);
    const std::deque<Page>& pages() const { return pages_; }

private:
    std::deque<Page> pages_;
};

}  // namespace game

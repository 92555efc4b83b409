#pragma once
// The dialogue log: the pages read lately (game/core/reading.h), newest at the bottom,
// shown over the game by its key (the action "Dialogue log", "l" by default) and closed
// by it again or "Close". It opens during a dialogue too: it pauses the game only when
// the game was running, and gives back only a pause it made.
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

class DialogueBacklogC : public eng::Component {
public:
    int pagesShown = 4;  // pages on one screen of the log
    bool open = false;

    void Update() override;
    void OnGUI() override;
    void Toggle();
    static void Reflect(eng::Reflector<DialogueBacklogC>& r);

private:
    int back_ = 0;  // screens scrolled back from the newest
    bool paused_ = false;
};

}  // namespace game

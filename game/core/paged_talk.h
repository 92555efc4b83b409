#pragma once
// A paged talk another subsystem can drive without knowing its component: a quest
// giver fills in the pages and the closing message, then steps it (the dialogue
// implements it; find it with GetComponent<PagedTalk>()).
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/core/types.h"

namespace game {

class PagedTalk {
public:
    // The talk's hero, its pages, and the named message sent to this object when the last
    // page closes ("" sends nothing); the talk is enabled (`enter`).
    virtual void SetTalk(eng::GameObject* hero, const std::vector<TextDialogue>& pages,
                         const std::string& closingMessage) = 0;
    // One step: open, complete or turn a page, or finish.
    virtual void NextPage() = 0;
    // The box is open on a page.
    virtual bool PageOpen() const = 0;

protected:
    ~PagedTalk() = default;
};

}  // namespace game

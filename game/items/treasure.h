#pragma once
// A treasure chest: the hero walks up, presses E (or the chest's button) and reads its
// pages, one per press, with the game paused; the press after the last page closes
// them, shows `muncul` and `munculjuga` (the open chest, the loot), hides `hilang` (the
// closed chest) and sends `sendMsgWhenFinish`. The chest can be read again, and
// reveals again; it is not saved, so a reloaded scene has it closed.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/talk_box.h"
#include "game/core/talk_steps.h"
#include "game/core/types.h"

namespace eng {
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class Treasure : public eng::Component {
public:
    std::vector<TextDialogue> message = std::vector<TextDialogue>(1);  // the pages, in order
    eng::AssetRef<eng::Texture> button;            // the on-screen open button (when the hero has no prompt)
    eng::AssetRef<eng::Texture> next;              // the page button covering the text window
    eng::AssetRef<eng::Texture> textWindow;        // the text window's background
    eng::Ref<eng::GameObject> muncul, munculjuga;  // shown when the last page closes
    eng::Ref<eng::GameObject> hilang;              // hidden when the last page closes
    bool enter = false;                            // the hero is in the volume
    bool showGui = false;                          // a page is shown
    int s = 0;                                     // 0: no page yet; k: page k (1-based) is shown
    eng::Ref<eng::GameObject> player;              // the hero, set on entry
    bool talkFinish = false;                       // the last page has been closed
    std::string sendMsgWhenFinish;                 // sent when the last page closes ("" none)
    eng::Ref<eng::GameObject> sendMsgTarget;       // its receiver; unset: this object
    eng::AssetRef<eng::GuiStyle> textStyle;        // the page lines
    std::string caption = "Open the chest";        // the hero's prompt

    // One step: the next page, or past the last one the reveal (only while `enter`).
    void NextPage();
    // Interact while inside (a control's or the prompt's message).
    void Activate();
    // Hides the page and starts again from page 0.
    void CloseTalk();

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;
    static void Reflect(eng::Reflector<Treasure>& r);

private:
    void Reveal();
    void EndPages();  // page hidden, s 0, the pause released

    TalkSteps steps_;
    TalkBox box_;
    ScaledStyle lineStyle_;
};

}  // namespace game

#pragma once
// Paged dialogue: a talkable character's pages of four lines, typed out letter by
// letter in unscaled time, one page per step.
//
// One page machine, four variants that differ only in their row:
//
//              box at    lines at                 page button   finished talk    leaving undoes
//              (H - ..)  (H - ..)                 at (H - ..)   clears `enter`   hilang / muncul
//   DialogueC  335       300, 270, 240, 210        335           yes              no
//   DialogueQ  305       270, 240, 210, 180        255           no               no
//   DialogueS  305       270, 240, 210, 180        255           no               no
//   DialogueV  335       300, 270, 240, 210        335           yes              yes
//
// Talking: the hero walking into the volume is offered "[E] Talk to <name>" through its
// interaction prompt (the prompt's button is the talk button on touch); E sends
// "Talking". While a page is open the game may be paused, so E or Return turn pages here
// and the page button covering the box (a click or a tap) does too. One step per frame:
// the press that opens a talk never also completes its first page. A dialogue restores
// the time scale only if it paused the game itself.
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "game/core/paged_talk.h"
#include "game/core/talk_box.h"
#include "game/core/talk_steps.h"
#include "game/core/types.h"

namespace eng {
class AudioClip;
class GuiStyle;
class Texture;
}  // namespace eng

namespace game {

class Dialogue : public eng::Component, public PagedTalk {
public:
    // What the variants differ in (design pixels above the screen's bottom).
    struct Row {
        float boxY, lineY, pageButtonY;
        bool finishClearsEnter;
        bool leavingUndoes;
    };
    // DialogueC's row, which other talkers (boarding spots) share.
    static constexpr Row kRowC{335, 300, 335, true, false};

    std::vector<TextDialogue> message = std::vector<TextDialogue>(1);  // the pages, in order
    eng::Ref<eng::GameObject> mainModel;                               // the speaker's model, turned towards the hero
    eng::AssetRef<eng::Texture> button;       // the talk button's picture (when the hero has no prompt)
    eng::AssetRef<eng::Texture> next;         // the page button's picture over the box
    eng::AssetRef<eng::Texture> textWindow;   // the box's background
    eng::Ref<eng::GameObject> muncul;         // shown when the talk finishes
    eng::Ref<eng::GameObject> hilang;         // hidden when the talk finishes
    bool enter = false;                       // the hero is in range and may talk
    bool showGui = false;                     // the box is open
    int s = 0;                                // the page on show (1 = first); 0 when no talk is under way
    eng::Ref<eng::GameObject> player;         // the hero
    bool talkFinish = false;                  // the last page was closed; readers clear it
    std::string sendMsgWhenFinish;            // named message sent when the talk finishes ("" none)
    eng::Ref<eng::GameObject> sendMsgTarget;  // its receiver; absent: this object (kept from then on)
    eng::AssetRef<eng::GuiStyle> textStyle;   // the four lines
    std::vector<std::string> str = std::vector<std::string>(4);           // each line as typed so far
    int line = 0;                                                         // the line being typed, 0..3
    float wait = 0;                                                       // seconds since the last letter
    float delay = 0.05f;                                                  // seconds between letters (unscaled)
    bool begin = false;                                                   // a page is being typed
    int i = 0;                                                            // next letter of the line
    std::vector<std::string> wordComplete = std::vector<std::string>(4);  // the page's full lines
    bool freezeTime = true;                                               // pause the game while a page is open
    bool lookAtNpc = false;                                               // the hero turns to face mainModel
    bool npcLookPlayer = false;                                           // mainModel turns to face the hero
    bool rot = false;                                                     // the two are turning

    std::string speakerName;                    // shown over the box and in the prompt
    eng::AssetRef<eng::Texture> portrait;       // shown left of the box
    eng::AssetRef<eng::GuiStyle> nameStyle;     // the speaker's name
    eng::AssetRef<eng::AudioClip> letterSound;  // one click per typed letter (needs an AudioSource)
    bool letterSoundOn = true;                  // false: typing is silent
    bool offerPrompt = true;                    // offer the hero's E prompt (false when a quest giver starts the talk)
    eng::AssetRef<eng::AudioClip> helloVoice;   // the speaker's greeting as the first page opens (needs an AudioSource)

    void NextPage() override;
    void SetTalk(eng::GameObject* hero, const std::vector<TextDialogue>& pages,
                 const std::string& closingMessage) override;
    void Talking();
    void CloseTalk();
    void AnimateText(std::string strComplete, std::string strComplete2, std::string strComplete3,
                     std::string strComplete4);
    eng::Routine ForceRotation();
    void LookAtMe();
    void LookPlayer();
    // The box is open on a page that exists (what the page button and keys act on).
    bool PageOpen() const override { return showGui && s >= 1 && size_t(s) <= message.size(); }
    // This dialogue holds the game paused.
    bool pausedGame() const { return steps_.pausedGame(); }

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;

protected:
    explicit Dialogue(const Row& row) : row_(row) {}
    // Whether the volume reacts to `body` (the hero by default); the body that enters becomes `player`.
    virtual bool Hears(const eng::GameObject& body) const;
    template <class T>
    static void ReflectDialogue(eng::Reflector<T>& r);
    // What a finished talk shows and hides: hilang hidden, then muncul shown.
    virtual void SwapObjects();

private:
    void Finish();
    void EndTalk();  // box closed, s 0, the pause released
    void Type();
    void Turn();
    void PlayLetter();

    Row row_;
    TalkSteps steps_;
    TalkBox box_;
    ScaledStyle lineStyle_, nameStyle_;
};

// Each talker lists the same fields and operations (boarding spots too).
template <class T>
inline void Dialogue::ReflectDialogue(eng::Reflector<T>& r) {
    ENG_FIELDS(r, message, mainModel, button, next, textWindow, muncul, hilang, enter, showGui, s, player, talkFinish,
               sendMsgWhenFinish, sendMsgTarget, textStyle, str, line, wait, delay, begin, i, wordComplete, freezeTime,
               lookAtNpc, npcLookPlayer, rot, speakerName, portrait, nameStyle, letterSound, letterSoundOn,
               offerPrompt, helloVoice);
    ENG_METHODS(r, NextPage, Talking, CloseTalk, ForceRotation, LookAtMe, LookPlayer);
}

class DialogueC : public Dialogue {
public:
    DialogueC();
    static void Reflect(eng::Reflector<DialogueC>& r);
};
class DialogueQ : public Dialogue {
public:
    DialogueQ();
    static void Reflect(eng::Reflector<DialogueQ>& r);
};
class DialogueS : public Dialogue {
public:
    DialogueS();
    static void Reflect(eng::Reflector<DialogueS>& r);
};
class DialogueV : public Dialogue {
public:
    DialogueV();
    static void Reflect(eng::Reflector<DialogueV>& r);
};

}  // namespace game

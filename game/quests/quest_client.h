#pragma once
// Quest givers: a character that, when the hero talks to it, says what fits the state
// of its quest in the hero's log: the offer (read to the end to accept), a reminder
// while the quest is under way, the hand-in (rewards paid, quest cleared) or the text
// of a quest already cleared.
//
//   QuestClientC  draws its own box; start conditions refuse the offer with
//                 beforeStartText; a template can be spawned on acceptance
//   QuestClientS  fills in the pages of a sibling dialogue and is called back by the
//                 dialogue's closing message ("TakeQuest", "FinishQuest")
//
// A talk of n pages takes n + 1 steps: step k shows page k, step n + 1 acts and closes.
// Each talk starts from what the log holds now (a quest cancelled or taken meanwhile
// gets the right pages); rewards are paid once, only for a quest the log holds
// complete; only the hero leaving the volume ends a talk; a giver restores the time
// scale only if it paused the game itself. The hero's prompt "[E] Talk to ..." takes a
// step, and so do E or Return while a page is open (TalkSteps::KeyStep): of two things
// side by side only the one on the prompt answers E. One step per frame.
#include <array>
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

class QuestStatC;
struct Quest;

// How a start condition compares the looked-up value with useValue.
enum class Qcheck { Bigger = 0, Below = 1, Equal = 2 };
constexpr std::array<eng::EnumEntry<Qcheck>, 3> EnumEntries(Qcheck) {
    return {{{"Bigger", Qcheck::Bigger}, {"Below", Qcheck::Below}, {"Equal", Qcheck::Equal}}};
}

struct StartQuestCondition {
    bool enable = false;
    int id = 1;  // a quest identifier (progress) or an event identifier
    int useValue = 5;
    Qcheck condition = Qcheck::Bigger;

    bool Holds(int value) const;
    static void Reflect(eng::Reflector<StartQuestCondition>& r);
};

// The refusal flag after checking a giver's two start conditions: each enabled one
// refuses unless it holds (progress on questProgress[id], event on eventId[id]); with
// both enabled the event condition alone decides; with neither, `refused` is kept.
bool StartRefused(const StartQuestCondition& progress, const StartQuestCondition& event, bool refused);

// One page step of a giver's talk: while `s` is below the number of `pages`, page `s`
// is copied into the four `show` lines; `s` goes up by one. Returns the number of pages.
int ShowPageOf(const std::vector<TextDialogue>& pages, int& s, std::string* const show[4]);

// What both givers share; the trigger drives either through it.
class QuestClient : public eng::Component {
public:
    int questId = 1;                         // the quest this giver offers
    eng::Ref<eng::GameObject> questData;     // carries the quest database
    eng::AssetRef<eng::Texture> button;      // the talk button's picture
    eng::AssetRef<eng::Texture> next;        // the page button over the box
    eng::AssetRef<eng::Texture> textWindow;  // the box's and the error box's background
    eng::Ref<eng::GameObject> hilang;        // hidden when the quest is accepted
    eng::Ref<eng::GameObject> muncul;        // shown when the quest is accepted
    eng::Ref<eng::GameObject> hilangabis;    // hidden when the quest is handed in
    eng::Ref<eng::GameObject> munculabis;    // shown when the quest is handed in
    bool enter = false;                      // the hero may talk (in the volume, or enabled by a trigger)
    bool showGui = false;                    // the box is open
    bool showError = false;                  // the error box ("Quest Full...") is open
    int s = 0;                               // page counter of the current talk
    eng::Ref<eng::GameObject> player;        // the hero
    std::vector<TextDialogue> talkText = std::vector<TextDialogue>(3);           // the offer
    std::vector<TextDialogue> ongoingQuestText = std::vector<TextDialogue>(1);   // under way
    std::vector<TextDialogue> finishQuestText = std::vector<TextDialogue>(1);    // the hand-in
    std::vector<TextDialogue> alreadyFinishText = std::vector<TextDialogue>(1);  // after clearing
    std::string errorLog = "Quest Full...";
    std::string inventoryFullText = "Inventory Full";  // a reward does not fit: the quest waits, complete
    eng::AssetRef<eng::GuiStyle> textStyle;  // page lines and the error text
    bool acceptQuest = false;                // the quest is in the hero's log (as last looked up)
    bool trigger = true;                     // answers its own volume; false once a quest trigger drives it
    bool thisActive = false;                 // the hero is inside this giver's own volume
    bool questFinish = false;                // this giver has handed in its quest
    std::string speakerName;                 // shown over the box and in the prompt
    eng::AssetRef<eng::Texture> portrait;    // shown left of the box
    eng::AssetRef<eng::GuiStyle> nameStyle;  // the speaker's name and the offered quest's title

    // Driven by a quest trigger: `p` is the hero. One step; true once handed in.
    bool ActivateQuest(eng::GameObject* p);
    // Hands in a quest the log holds complete (rewards once, then cleared).
    void CheckQuestCondition();
    void CloseTalk();
    eng::Routine AcceptQuest();

    // A box (the page or the error box) is open.
    bool InTalk() const { return BoxOpen() || showError; }
    // The quest counts as cleared (progress >= finishProgress + 9).
    bool Cleared() const;
    // The quest record, or null.
    const Quest* Record() const;
    // The hero's quest log, or null.
    QuestStatC* Log() const;

    void Update() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;
    void OnDisable() override;

protected:
    template <class T>
    static void ReflectClient(eng::Reflector<T>& r);
    // The variant's page step (NextPage, SetDialogue).
    virtual void Step() = 0;
    // The variant's box is open (its own, or its dialogue's).
    virtual bool BoxOpen() const = 0;
    // After AddQuest took the quest: the variant's extra (a template, a message).
    virtual void OnAccepted() = 0;
    // The prompt's message for a talk step.
    virtual const char* StepMessage() const = 0;

    // False when a step already ran this frame (one key press, one step).
    bool FirstStepThisFrame() { return steps_.FirstThisFrame(world()); }
    void Pause() { steps_.Pause(world()); }
    void EndTalk();  // box closed, s 0, the pause released
    // Rewards and clearing, once: only a quest the log holds complete. True when done.
    // When a reward does not fit in the bag it shows "Inventory Full" and leaves the
    // quest complete in the log, so nothing is lost.
    bool HandIn();
    void DrawError(const eng::Rect& frame, const eng::Rect& text, const eng::Rect& ok);

    TalkBox box_;
    ScaledStyle lineStyle_, nameStyle_;

private:
    TalkSteps steps_;
    bool bagFull_ = false;  // the error box says inventoryFullText instead of errorLog
};

class QuestClientC : public QuestClient {
public:
    eng::AssetRef<eng::Texture> accept;                                        // the accept button's picture
    eng::AssetRef<eng::Texture> reject;                                        // the reject button's picture
    eng::AssetRef<eng::Texture> talk;                                          // not drawn by the giver
    std::vector<TextDialogue> beforeStartText = std::vector<TextDialogue>(1);  // while refused
    int textLength = 0;                                     // pages of the set chosen at the last step
    std::string showText, showText2, showText3, showText4;  // the page on show
    bool cannotTakeQuest = false;                           // the start conditions refuse the quest
    eng::TemplateRef spawnPrefabWhenAccept;                 // created once on acceptance
    eng::Ref<eng::GameObject> spawnPoint;                   // where; absent: the giver's own pose
    bool alreadySpawn = false;
    StartQuestCondition startConditionProgress;  // on questProgress[id]
    StartQuestCondition startConditionEvent;     // on eventId[id]; with both enabled it alone decides
    // The four-line typewriter the giver carries for scene data; its pages show whole.
    std::vector<std::string> str = std::vector<std::string>(4);
    int line = 0;
    std::vector<std::string> wordComplete = std::vector<std::string>(4);
    bool begin = false;
    int i = 0;
    float wait = 0;
    float delay = 0.05f;

    // The page set on show (what the last step chose).
    enum class Pages { Offer, BeforeStart, Ongoing, Finish, Cleared };
    Pages pages() const { return pages_; }

    void NextPage();
    void CheckStartCondition();
    void TalkOnly();
    void TakeQuest();
    void FinishQuest();
    void Talking();
    void Activate();
    void OnGUI() override;

    static void Reflect(eng::Reflector<QuestClientC>& r);

protected:
    void Step() override { NextPage(); }
    bool BoxOpen() const override { return showGui; }
    void OnAccepted() override;
    const char* StepMessage() const override { return "Activate"; }

private:
    void ShowPage(Pages set, const std::vector<TextDialogue>& pages);
    Pages pages_ = Pages::Offer;
    std::string title_;  // "Quest: <name>" over an offer
};

class QuestClientS : public QuestClient {
public:
    std::string sendMsgWhenTakeQuest;      // sent to this object on acceptance ("" none)
    std::string sendMsgWhenQuestComplete;  // sent to this object on hand-in ("" none)

    void SetDialogue();
    void TakeQuest();
    void FinishQuest();
    void OnGUI() override;

    static void Reflect(eng::Reflector<QuestClientS>& r);

protected:
    void Step() override { SetDialogue(); }
    bool BoxOpen() const override;
    void OnAccepted() override;
    const char* StepMessage() const override { return "SetDialogue"; }
};

}  // namespace game

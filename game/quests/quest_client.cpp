/*
 * Runs the talk of a quest giver: offering a quest, reporting on it, taking it and handing it in.
 * QuestClient holds the shared steps, from the trigger volume and the key to the changes in the
 * hero's QuestStatC log. QuestClientC keeps its own page counter s and draws its own box, while
 * QuestClientS hands its pages to the PagedTalk on the same object. Both end in AcceptQuest or
 * HandIn, and the log, found through player, decides which pages come up, so player must be set
 * first.
 */
#include "game/quests/quest_client.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/ui/gui.h"
#include "game/core/hero.h"
#include "game/core/interaction.h"
#include "game/core/paged_talk.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_stat.h"

namespace game {

bool StartQuestCondition::Holds(int value) const {
    switch (condition) {
        case Qcheck::Bigger:
            return value > useValue;
        case Qcheck::Below:
            return value < useValue;
        case Qcheck::Equal:
            return value == useValue;
    }
    return false;
}

void StartQuestCondition::Reflect(eng::Reflector<StartQuestCondition>& r) {
    ENG_FIELDS(r, enable, id, useValue, condition);
}

// A disabled condition leaves the answer as it was, so with both disabled the caller's refused
// comes back unchanged. An enabled one replaces it, which means that with both enabled the event
// condition decides. An id outside its table refuses; a negative id turns into a huge size_t and
// is caught by the same test.
bool StartRefused(const StartQuestCondition& progress, const StartQuestCondition& event, bool refused) {
    const auto check = [&refused](const StartQuestCondition& c, const std::vector<int>& table) {
        if (!c.enable) return;
        const auto id = size_t(c.id);
        refused = !(id < table.size() && c.Holds(table[id]));
    };
    check(progress, QuestStatC::questProgress);
    check(event, QuestStatC::eventId);
    return refused;
}

// Lists what both clients share; each client's Reflect calls it before adding its own fields.
template <class T>
void QuestClient::ReflectClient(eng::Reflector<T>& r) {
    ENG_FIELDS(r, questId, questData, button, next, textWindow, hilang, muncul, hilangabis, munculabis, enter, showGui,
               showError, s, player, talkText, ongoingQuestText, finishQuestText, alreadyFinishText, errorLog,
               inventoryFullText, textStyle, acceptQuest, trigger, thisActive, questFinish, speakerName, portrait, nameStyle);
    ENG_METHODS(r, CheckQuestCondition, CloseTalk, AcceptQuest);
}

void QuestClientC::Reflect(eng::Reflector<QuestClientC>& r) {
    ReflectClient(r);
    ENG_FIELDS(r, accept, reject, talk, beforeStartText, textLength, showText, showText2, showText3, showText4,
               cannotTakeQuest, spawnPrefabWhenAccept, spawnPoint, alreadySpawn, startConditionProgress,
               startConditionEvent, str, line, wordComplete, begin, i, wait, delay);
    ENG_METHODS(r, NextPage, CheckStartCondition, TalkOnly, TakeQuest, FinishQuest, Talking, Activate);
}

void QuestClientS::Reflect(eng::Reflector<QuestClientS>& r) {
    ReflectClient(r);
    ENG_FIELDS(r, sendMsgWhenTakeQuest, sendMsgWhenQuestComplete);
    ENG_METHODS(r, SetDialogue, TakeQuest, FinishQuest);
}

// Copies page s, moves s on and returns the page count. With two pages, s 0 and 1 are copied and
// leave s at 1 and 2; the third call copies nothing and makes s 3. Callers take s greater than the
// count as the end of the talk, so the step past the last page must still count.
int ShowPageOf(const std::vector<TextDialogue>& pages, int& s, std::string* const show[4]) {
    if (s >= 0 && size_t(s) < pages.size()) {
        const TextDialogue& page = pages[size_t(s)];
        *show[0] = page.textLine1;
        *show[1] = page.textLine2;
        *show[2] = page.textLine3;
        *show[3] = page.textLine4;
    }
    ++s;
    return int(pages.size());
}

// ---- the log ----------------------------------------------------------------------------

QuestStatC* QuestClient::Log() const {
    eng::GameObject* hero = player.get();
    return hero ? hero->GetComponent<QuestStatC>() : nullptr;
}

// The database on questData comes first, then the one the hero's log knows. The result is null
// when neither is found or the quest id is unknown, and callers must test for that.
const Quest* QuestClient::Record() const {
    eng::GameObject* db = questData.get();
    const QuestDataC* data = db ? db->GetComponent<QuestDataC>() : nullptr;
    if (!data) {
        const QuestStatC* log = Log();
        data = log ? log->Database() : nullptr;
    }
    return data && data->Has(questId) ? data->Find(questId) : nullptr;
}

// A cleared quest is told by its stored progress: at least finishProgress plus kClearedMargin, so
// merely reaching finishProgress is not enough.
bool QuestClient::Cleared() const {
    const Quest* q = Record();
    return q && size_t(questId) < QuestStatC::questProgress.size() &&
           QuestStatC::questProgress[size_t(questId)] >= q->finishProgress + QuestStatC::kClearedMargin;
}

// ---- shared steps -----------------------------------------------------------------------

void QuestClient::EndTalk() {
    showGui = false;
    s = 0;
    steps_.Release(world());
}

void QuestClient::CloseTalk() {
    EndTalk();
}

bool QuestClient::HandIn() {
    QuestStatC* log = Log();
    const Quest* q = Record();
    // Paid once: a quest already cleared (or never taken) is no longer in the log.
    if (!log || !q || !log->CheckQuestSlot(questId) || log->CheckQuestProgress(questId) < q->finishProgress)
        return false;
    eng::GameObject* db = questData.get();
    QuestDataC* data = db ? db->GetComponent<QuestDataC>() : log->Database();
    // Tested before anything changes, so a hero without room keeps the quest in the log and can
    // hand it in later. Setting bagFull_ makes DrawError choose the bag message.
    if (data && !data->RewardsFit(questId, player.get())) {
        bagFull_ = true;
        showError = true;
        return false;
    }
    if (data) data->QuestClear(questId, player.get());
    log->Clear(questId);
    world().log.Info("Clear");
    questFinish = true;
    acceptQuest = false;
    if (eng::GameObject* h = hilangabis.get()) h->SetActive(false);
    if (eng::GameObject* m = munculabis.get()) m->SetActive(true);
    return true;
}

void QuestClient::CheckQuestCondition() {
    HandIn();
}

// A true result from AddQuest means the quest was not taken: errorLog is shown, then withdrawn
// after the wait, and neither OnAccepted nor the scene changes run.
eng::Routine QuestClient::AcceptQuest() {
    QuestStatC* log = Log();
    if (!log) co_return;
    if (log->AddQuest(questId)) {
        // The flag may remain from a hand-in whose message was ended by walking away; left set, it
        // would bring up the bag message here.
        bagFull_ = false;
        showError = true;
        co_await eng::Wait(1);
        showError = false;
        co_return;
    }
    acceptQuest = log->CheckQuestSlot(questId);
    OnAccepted();
    if (eng::GameObject* h = hilang.get()) h->SetActive(false);
    if (eng::GameObject* m = muncul.get()) m->SetActive(true);
}

// Lets other code drive the talk with a given hero. Clearing trigger makes the volume's callbacks
// return early, and clearing thisActive keeps Update from stepping as well. The result is
// questFinish, which a successful HandIn sets.
bool QuestClient::ActivateQuest(eng::GameObject* p) {
    player = p;
    if (QuestStatC* log = Log()) acceptQuest = log->CheckQuestSlot(questId);
    thisActive = false;
    trigger = false;
    Step();
    return questFinish;
}

// ---- the volume and the key -------------------------------------------------------------

void QuestClient::OnTriggerEnter(eng::Collider& other) {
    if (!trigger || !other.gameObject().CompareTag(tags::kPlayer)) return;
    s = 0;
    player = &other.gameObject();
    // Needs player to be set already, because Log looks on that object.
    if (QuestStatC* log = Log()) acceptQuest = log->CheckQuestSlot(questId);
    enter = true;
    thisActive = true;
}

// Only the hero leaving ends its talk: an ally or a monster walking out changes nothing.
void QuestClient::OnTriggerExit(eng::Collider& other) {
    if (!trigger || !other.gameObject().CompareTag(tags::kPlayer)) return;
    enter = false;
    EndTalk();
    thisActive = false;
    showError = false;
    steps_.Withdraw(gameObject());
}

void QuestClient::OnDisable() {
    steps_.Withdraw(gameObject());
    if (showGui) EndTalk();
}

void QuestClient::Update() {
    // A message on screen blocks both the prompt and the key until OK, the end of the wait or
    // leaving the volume clears it.
    const bool ready = enter && thisActive && !showError;
    steps_.OfferTalk(player.get(), gameObject(), ready && !BoxOpen(), StepMessage(), speakerName);
    if (ready && player && steps_.KeyStep(world(), *player, BoxOpen())) Step();
}

void QuestClient::DrawError(const eng::Rect& frame, const eng::Rect& text, const eng::Rect& ok) {
    namespace gui = eng::gui;
    DrawFrame(frame, textWindow.get());
    gui::Label(text, bagFull_ ? inventoryFullText : errorLog, lineStyle_.Get(textStyle.get(), box_, gui::skin().fontSize));
    if (gui::Button(ok, "OK")) showError = bagFull_ = false;
}

// ---- QuestClientC -----------------------------------------------------------------------

void QuestClientC::CheckStartCondition() {
    cannotTakeQuest = StartRefused(startConditionProgress, startConditionEvent, cannotTakeQuest);
}

void QuestClientC::ShowPage(Pages set, const std::vector<TextDialogue>& pages) {
    pages_ = set;
    std::string* show[] = {&showText, &showText2, &showText3, &showText4};
    textLength = ShowPageOf(pages, s, show);
}

// One step of the talk: picks the page set from the log, shows the next page through ShowPage,
// then lets TalkOnly, TakeQuest or FinishQuest act on the new s. Without a log or a quest record
// nothing happens.
void QuestClientC::NextPage() {
    if (!FirstStepThisFrame()) return;
    QuestStatC* log = Log();
    const Quest* q = Record();
    if (!log || !q) return;
    // Each talk starts from what the log holds now.
    if (s == 0) acceptQuest = log->CheckQuestSlot(questId);
    CheckStartCondition();
    const int a = log->CheckQuestProgress(questId);
    // Comes first because a cleared quest is no longer in the log, so acceptQuest is false and the
    // quest would be offered again.
    if (Cleared()) {
        ShowPage(Pages::Cleared, alreadyFinishText);
        world().log.Info("Already Clear");
        TalkOnly();
    } else if (!acceptQuest && !cannotTakeQuest) {
        ShowPage(Pages::Offer, talkText);
        TakeQuest();
    } else if (!acceptQuest) {
        ShowPage(Pages::BeforeStart, beforeStartText);
        TalkOnly();
    } else if (a >= q->finishProgress) {
        ShowPage(Pages::Finish, finishQuestText);
        FinishQuest();
    } else {
        ShowPage(Pages::Ongoing, ongoingQuestText);
        TalkOnly();
    }
}

// Shows the page while s is within the count and ends the talk once it is past. The box opens only
// while the hero is inside the volume.
void QuestClientC::TalkOnly() {
    if (s > textLength) {
        EndTalk();
    } else if (enter) {
        Pause();
        showGui = true;
    }
}

void QuestClientC::TakeQuest() {
    // An empty talkText gives a count of 0 while s is already 1, so the first step takes the quest
    // without showing a page.
    if (s <= textLength) {
        TalkOnly();
        return;
    }
    showGui = false;
    StartRoutine(AcceptQuest());
    EndTalk();
}

void QuestClientC::FinishQuest() {
    if (s <= textLength) {
        TalkOnly();
        return;
    }
    EndTalk();
    // HandIn tests the log and the bag again, so the talk can end here with the quest still open.
    HandIn();
}

// Spawns the prefab at spawnPoint, or at this object when that is unset. alreadySpawn keeps a
// later acceptance from spawning a second one.
void QuestClientC::OnAccepted() {
    if (!spawnPrefabWhenAccept || alreadySpawn) return;
    const eng::Transform& at = spawnPoint ? spawnPoint->transform() : transform();
    if (eng::GameObject* made = world().Instantiate(spawnPrefabWhenAccept, at.position(), at.rotation()))
        made->name = spawnPrefabWhenAccept.get()->name;
    world().log.Info("Spawned");
    alreadySpawn = true;
}

// Opens the box with the text it already holds; s does not move.
void QuestClientC::Talking() {
    if (!enter || showGui) return;
    Pause();
    showGui = true;
}

void QuestClientC::Activate() {
    if (enter && thisActive && !showError) NextPage();
}

void QuestClientC::OnGUI() {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    namespace gui = eng::gui;
    box_.Measure();
    // The hero's prompt (its button on touch) stands for the talk and accept buttons.
    if (enter && !showGui && !showError && trigger && !PromptOf(*hero)) {
        if (gui::Button(box_.Centred(-120, 220, 300, 150), button.get())) NextPage();
        if (gui::Button(box_.Centred(-120, 220, 300, 150), accept.get())) NextPage();
        if (gui::Button(box_.Centred(-240, 220, 300, 150), reject.get())) EndTalk();
    }
    if (showError) {
        DrawError(box_.Centred(-308, 355, 615, 220), box_.Centred(-263, 320, 500, 200),
                  box_.Centred(150, 200, 140, 60));
        return;
    }
    // Past the last page the strings still hold the old text, so nothing is drawn then.
    if (!showGui || s > textLength) return;
    const eng::Rect frame = box_.Centred(-308, 355, 615, 220);
    // The page button lies under the box's picture and text, so its face does not hide them.
    const bool turn = gui::Button(frame, next.get(), "Next");
    const std::string* lines[] = {&showText, &showText2, &showText3, &showText4};
    DrawPageBox(box_, frame, textWindow.get(), lines, -263, 320,
                lineStyle_.Get(textStyle.get(), box_, gui::skin().fontSize));
    const Quest* q = pages_ == Pages::Offer ? Record() : nullptr;
    // The title is rebuilt only when the quest's name differs from what follows the 7 characters
    // of "Quest: ". The size test comes first because compare throws when its start lies beyond
    // the end of the string.
    if (q && (title_.size() < 7 || title_.compare(7, std::string::npos, q->questName) != 0))
        title_ = "Quest: " + q->questName;
    // The speaker's name leaves room at the right for the offered quest's title.
    const eng::GuiStyle* nameLook = nameStyle_.Get(nameStyle.get(), box_, gui::skin().fontSize);
    DrawSpeaker(box_, 355, portrait.get(), speakerName, 280, nameLook);
    if (q) gui::Label(box_.Centred(-10, 355 + 34, 310, 34), title_, nameLook);
    // The step waits until the page is drawn, since it can replace the text or end the talk.
    if (turn) NextPage();
}

// ---- QuestClientS -----------------------------------------------------------------------

bool QuestClientS::BoxOpen() const {
    const PagedTalk* talk = gameObject().GetComponent<PagedTalk>();
    return talk && talk->PageOpen();
}

// Chooses the pages by the state of the log, as QuestClientC does but without start conditions.
// The string passed with them names the reflected method that belongs to that set, TakeQuest or
// FinishQuest, so renaming either method means changing it here too.
void QuestClientS::SetDialogue() {
    PagedTalk* talk = gameObject().GetComponent<PagedTalk>();
    // Allows a call before any hero has entered the volume.
    if (!player) player = FindHero(world());
    QuestStatC* log = Log();
    const Quest* q = Record();
    if (!talk || !log || !q) return;
    // Each talk starts from what the log holds now.
    if (!BoxOpen()) acceptQuest = log->CheckQuestSlot(questId);
    if (Cleared()) {
        talk->SetTalk(player.get(), alreadyFinishText, "");
        talk->NextPage();
        world().log.Info("Already Clear");
        return;
    }
    const int a = log->CheckQuestProgress(questId);
    if (!acceptQuest)
        talk->SetTalk(player.get(), talkText, "TakeQuest");
    else if (a < q->finishProgress)
        talk->SetTalk(player.get(), ongoingQuestText, "");
    else
        talk->SetTalk(player.get(), finishQuestText, "FinishQuest");
    talk->NextPage();
}

void QuestClientS::TakeQuest() {
    showGui = false;
    StartRoutine(AcceptQuest());
    // With enter cleared, the prompt and the key stay off until the hero enters the volume again.
    enter = false;
    EndTalk();
}

void QuestClientS::FinishQuest() {
    showGui = false;
    // The message goes out only when HandIn succeeds; too little progress or a full bag sends
    // nothing.
    if (HandIn() && !sendMsgWhenQuestComplete.empty()) gameObject().SendMessage(sendMsgWhenQuestComplete);
    enter = false;
    EndTalk();
}

void QuestClientS::OnAccepted() {
    if (!sendMsgWhenTakeQuest.empty()) gameObject().SendMessage(sendMsgWhenTakeQuest);
}

void QuestClientS::OnGUI() {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    namespace gui = eng::gui;
    box_.Measure();
    // The button stands in for the hero's prompt and goes away while the PagedTalk has a page
    // open.
    if (enter && !BoxOpen() && !showError && thisActive && !PromptOf(*hero)) {
        if (gui::Button(box_.Centred(-100, 200, 300, 150), button.get())) SetDialogue();
    }
    if (showError)
        DrawError(box_.FromLeft(80, 355, 615, 220), box_.FromLeft(125, 320, 500, 200), box_.FromLeft(590, 200, 80, 30));
}

}  // namespace game

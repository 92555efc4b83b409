/*
 * Copies the hero's quest slots into the panel's rows and passes a row's cancel button on to the
 * log. The panel keeps no quest state of its own: each refresh reads the slots, the shared
 * progress table and the database again, so it must be called after a change to show it. SetPlayer
 * has to come before the first refresh, because without a hero nothing is drawn.
 */
#include "game/quests/quest_panel.h"

#include <string>

#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_stat.h"

namespace game {

void QuestUiCanvasC::UpdateQuestDetails() {
    eng::GameObject* hero = player.get();
    if (!hero) return;
    eng::GameObject* dbObject = database.get();
    db = dbObject ? dbObject->GetComponent<QuestDataC>() : nullptr;
    auto* log = hero->GetComponent<QuestStatC>();
    if (!db || !log) {
        world().log.Warning("The quest panel has no quest database or quest log");
        return;
    }
    std::string line;
    bool any = false;
    for (size_t k = 0; k < size_t(kRows); ++k) {
        // A log with fewer slots than the panel has rows reads as free slots for the rest.
        int id = k < log->questSlot.size() ? log->questSlot[k] : 0;
        const Quest* q = db->Find(id);
        // An id without a record borrows the title and task of record 0; only an empty database
        // leaves q null.
        if (!q) q = db->Find(0);
        int progress = id > 0 && size_t(id) < QuestStatC::questProgress.size() ? QuestStatC::questProgress[size_t(id)] : 0;
        if (eng::Text* title = questName[k].get()) title->text = q ? q->questName : std::string();
        eng::Text* task = questDescription[k].get();
        if (task && q) {
            QuestTaskLine(line, *q, progress);
            task->text = line;
        }
        // Judged by the slot's id, not by the record found, so a quest missing from the database
        // can still be cancelled.
        bool taken = id >= 1;
        any = any || taken;
        if (task) task->gameObject().SetActive(taken);
        if (eng::GameObject* button = cancelButton[k].get()) button->SetActive(taken);
    }
    if (eng::GameObject* note = emptyNote.get()) note->SetActive(!any);
}

void QuestUiCanvasC::CancelQuest(int qid) {
    eng::GameObject* hero = player.get();
    auto* log = hero ? hero->GetComponent<QuestStatC>() : nullptr;
    if (!log) return;
    log->CancelSlot(qid);
    UpdateQuestDetails();
}

void QuestUiCanvasC::SetPlayer(eng::Ref<eng::GameObject> hero) {
    player = hero;
    // A database already set on the panel is kept; the log's own is only the fallback.
    if (auto* log = hero ? hero->GetComponent<QuestStatC>() : nullptr; log && !database) database = log->questDataBase;
}

void QuestUiCanvasC::CloseMenu() {
    world().time.timeScale = 1;
    gameObject().SetActive(false);
}

void QuestUiCanvasC::Reflect(eng::Reflector<QuestUiCanvasC>& r) {
    ENG_FIELDS(r, questName, questDescription, cancelButton, player, database, db, emptyNote);
    ENG_METHODS(r, UpdateQuestDetails, CancelQuest, CloseMenu, SetPlayer, RefreshWindow);
}

}  // namespace game

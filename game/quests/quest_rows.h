#pragma once
// The quest log in a save: the progress table ("QuestSize", then "Questp" + i), the
// hero's slots ("QuestSlotSize", then "Questslot" + i) and the event values
// ("EventID" + i; no length is stored, the running table's length decides).
#include "engine/platform/prefs.h"

namespace game {

class QuestStatC;

void WriteQuestRows(eng::PrefStore& store, const QuestStatC& log, int slot);
// Lengths are clamped to what the game holds and identifiers checked (QuestStatC's
// RestoreProgress and RestoreSlots).
void ReadQuestRows(const eng::PrefStore& store, QuestStatC& log, int slot);

}  // namespace game

/*
 * Builds the overlay text by scanning the world's objects for activators that are under way,
 * appending to the caller's string without clearing it. The activator supplies the position in the
 * sequence, and WriteWait turns the current step's wait state into words.
 */
#include "game/events/sequence_overlay.h"

#include <cstdio>

#include "engine/core/world.h"
#include "game/events/event_activator.h"
#include "game/events/event_setting.h"

namespace game {

namespace {
void WriteWait(const EventSetting& step, std::string& text) {
    switch (step.waiting()) {
        case StepWait::None:
            text += "running";
            break;
        case StepWait::Player:
            text += "waits for the player";
            break;
        case StepWait::Timer: {
            // A fixed buffer is enough because snprintf truncates at its size; one decimal turns
            // 2.34 into "2.3".
            char left[32];
            std::snprintf(left, sizeof left, "%.1f", step.waitLeft());
            text += "waits ";
            text += left;
            text += " s";
            break;
        }
        case StepWait::Arrival: {
            // The mover can vanish while the step still waits for it, hence the null check before
            // its name is read.
            const eng::GameObject* mover = step.arrivalOf();
            text += "waits for ";
            text += mover ? mover->name : "(gone)";
            text += " to arrive";
            break;
        }
    }
}
}  // namespace

void WriteRunningSequences(eng::World& world, std::string& text) {
    bool any = false;
    for (eng::GameObject* obj : world.objects()) {
        auto* seq = obj->GetComponent<EventActivator>();
        if (!seq || !seq->underWay()) continue;
        any = true;
        text += obj->name;
        text += ": step " + std::to_string(seq->runEvent) + " of " + std::to_string(seq->StepCount());
        // Without a step at this index the line ends after the counts, as in "Door: step 3 of 3".
        if (const EventSetting* step = seq->Step(seq->runEvent)) {
            text += ", ";
            text += ActionName(step->type);
            text += ", ";
            WriteWait(*step, text);
        }
        text += '\n';
    }
    if (!any) text += "(none)\n";
}

}  // namespace game

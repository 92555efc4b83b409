/*
 * Decides whether a key press may advance a paged interaction, lets one step through per frame,
 * and holds at most one pause from Pause until Release.
 */
#include "game/core/talk_steps.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/core/interaction.h"

namespace game {

bool TalkSteps::FirstThisFrame(eng::World& world) {
    // Asking claims the frame: a second call in it gets false. The start value -1 lets frame 0
    // through.
    const long long frame = world.time.frameCount;
    if (frame == lastStepFrame_) return false;
    lastStepFrame_ = frame;
    return true;
}

void TalkSteps::Pause(eng::World& world) {
    if (!held_) pause_.Open(world, held_);
}

void TalkSteps::Release(eng::World& world) {
    pause_.Close(world, held_);
}

bool TalkSteps::KeyStep(eng::World& world, eng::GameObject& hero, bool pageOpen) const {
    return (pageOpen || !PromptOf(hero)) && StepKeys(world, pageOpen);
}

bool TalkSteps::StepKeys(eng::World& world, bool pageOpen) {
    const eng::Input& keys = world.Get<eng::Input>();
    return keys.GetKeyDown("e") || (pageOpen && keys.GetKeyDown("return"));
}

}  // namespace game

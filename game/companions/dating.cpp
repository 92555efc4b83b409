/*
 * Supplies the entries of a recruit window: each is a gated button with its own position and flag,
 * most also with a key string, and hiring goes by index into mercenariesInfo. One place in the
 * window depends on which hero is playing. DialogueDating only adds tag to the reflected dialogue
 * fields.
 */
#include "game/companions/dating.h"

#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/ui/style.h"
#include "game/core/types.h"

namespace game {

Dating::Dating()
    : RecruitWindow({{-230, 80, 1280, 800}, {80, 80, 150, 150}, {-230, 100, 1280, 800}, "OK", "Ask Out"}) {}

void Dating::Reflect(eng::Reflector<Dating>& r) {
    ReflectWindow(r);
    ENG_FIELDS(r, kaoru, elise, erica, rose, cassie, nadia, bro, sis, mercenariesInfo);
    ENG_METHODS(r, CloseWindow, OpenWindow, GetMercenary, Party);
}

void Dating::Party() {
    begin = true;
}

// An id outside the list, negative ones included, is ignored.
void Dating::GetMercenary(int id) {
    if (id >= 0 && size_t(id) < mercenariesInfo.size()) Hire(mercenariesInfo[size_t(id)], true);
}

void Dating::DrawEntries(float w2) {
    // Opened by a message, the spot may not have seen the hero come in.
    if (!player) player = world().FindWithTag(tags::kPlayer);
    const auto draw = [&](const Gated& g) { return GatedButton(mercenariesInfo, g, w2, true); };
    const Gated cast[] = {{0, -80, 140, kaoru, "LoveKaoru", true},
                          {1, 25, 140, elise, "LoveEliza", true},
                          {2, 25, 250, rose, "LoveRose", true},
                          {3, -185, 250, erica, "LoveErica", true},
                          {4, -80, 250, nadia, "LoveNadia", true}};
    // The first button that returns true ends the whole pass, so no later entry is drawn in that
    // call.
    for (const Gated& g : cast)
        if (draw(g)) return;
    // Heroes 0 and 1 each get their own entry at the same position, -185, 140; for another
    // identity that place stays empty.
    const int hero = HeroIdentity();
    if (hero == 0 && draw({5, -185, 140, bro, "LoveKen", false})) return;
    if (hero == 1 && draw({6, -185, 140, sis, "LoveSara", false})) return;
    const Gated last[] = {{7, -185, 360, cassie, "LoveCassie", true},
                          {8, 25, 360, noone, nullptr, false},
                          {9, -80, 360, noone, nullptr, false}};
    for (const Gated& g : last)
        if (draw(g)) return;
}

void DialogueDating::Reflect(eng::Reflector<DialogueDating>& r) {
    ReflectDialogue(r);
    ENG_FIELDS(r, tag);
}

}  // namespace game

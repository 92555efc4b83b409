#include "game/companions/dating.h"

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "game/core/types.h"

namespace game {

namespace {
constexpr float kEntrySize = 100;
}

Dating::Dating()
    : RecruitWindow({{-230, 80, 1280, 800}, {80, 80, 150, 150}, {-230, 100, 1280, 800}, "OK", "Ask Out"}) {}

void Dating::Reflect(eng::Reflector<Dating>& r) {
    ReflectWindow(r);
    ENG_FIELDS(r, kaoru, elise, erica, rose, cassie, nadia, bro, sis, mercenariesInfo);
    ENG_METHODS(r, CloseWindow, OpenWindow, GetMercenary, Party);
}

void Dating::Party() { begin = true; }

void Dating::GetMercenary(int id) {
    if (id >= 0 && size_t(id) < mercenariesInfo.size()) Hire(mercenariesInfo[size_t(id)], true);
}

void Dating::DrawEntries(float w2) {
    // Opened by a message, the spot may not have seen the hero come in.
    if (!player) player = world().FindWithTag(tags::kPlayer);
    struct Slot {
        size_t id;
        float x, y;
        const eng::AssetRef<eng::Texture>& portrait;
        const char* key;  // null: the button closes the window
        bool raise;
    };
    const auto draw = [&](const Slot& s) {
        if (!EntryButton(mercenariesInfo, s.id, {w2 + s.x, s.y, kEntrySize, kEntrySize}, s.portrait)) return false;
        if (s.key) {
            Befriended(mercenariesInfo[s.id], s.key, s.raise, true);
        } else {
            CloseWindow();
        }
        return true;
    };
    const Slot cast[] = {{0, -80, 140, kaoru, "LoveKaoru", true}, {1, 25, 140, elise, "LoveEliza", true},
                         {2, 25, 250, rose, "LoveRose", true},    {3, -185, 250, erica, "LoveErica", true},
                         {4, -80, 250, nadia, "LoveNadia", true}};
    for (const Slot& s : cast)
        if (draw(s)) return;
    const int hero = HeroIdentity();
    if (hero == 0 && draw({5, -185, 140, bro, "LoveKen", false})) return;
    if (hero == 1 && draw({6, -185, 140, sis, "LoveSara", false})) return;
    const Slot last[] = {{7, -185, 360, cassie, "LoveCassie", true},
                         {8, 25, 360, noone, nullptr, false},
                         {9, -80, 360, noone, nullptr, false}};
    for (const Slot& s : last)
        if (draw(s)) return;
}

void DialogueDating::Reflect(eng::Reflector<DialogueDating>& r) {
    ReflectDialogue(r);
    ENG_FIELDS(r, tag);
}

}  // namespace game

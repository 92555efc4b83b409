#pragma once
// A scripted player for the base camp: it looks at the world the way a player looks
// at the screen and answers with keys and clicks only, one frame at a time. It walks
// (WASD, relative to the camera's heading) along the navigation path toward the
// nearest monster of a kind it has not beaten yet, leaving the ogres until level 3;
// whatever notices it near the arena's gate it leads back to open ground outside and
// fights there. It swings with "j" in reach, "2" (whirl slash) when crowded, "1"
// (flame shot) at casters, "3" when hurt; after a level-up it spends its points in the
// status window ("c"), and once it has learned Healing Light it clicks it onto the
// third shortcut in the skill window ("k") and tries it. Every frame goes through the
// world's Input, so an InputRecorder attached to the world records the whole run.
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/items/skill_window.h"
#include "game/items/status_window.h"
#include "tests/scenarios/key_player.h"

namespace scenario {

class CampPlayer : public KeyPlayer {
public:
    static constexpr int kHealingLight = 2;  // skill number in the skill database
    static constexpr float kReach = 2.3f;    // metres from a monster's centre where the sword lands
    static constexpr const char* kKinds[3] = {"Slime", "Ogre", "Shade"};

    explicit CampPlayer(eng::World& world) : KeyPlayer(world) {}

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    game::StatusC* status() {
        eng::GameObject* h = hero();
        return h ? h->GetComponent<game::StatusC>() : nullptr;
    }

    // Monsters of each kind killed and Healing Light casts, counted by the objects they leave.
    std::array<int, 3> kills{};
    int healingCasts = 0;
    bool assignedHealing = false;
    bool sawLearnedBanner = false;


private:
    eng::Ref<eng::GameObject> target_;
    int repath_ = 0;
    bool swingHeld_ = false;
    bool skillHeld_ = false;
    const char* skillKey_ = "3";
    bool rally_ = false;  // fighting on the open ground outside the gate
    int quiet_ = 0;       // frames at the rally point with nobody near
    int turning_ = 0;     // frames spent turning to face a foe before swinging anyway
    int menuStep_ = 0;    // skill window: 0 closed, then the clicks in turn
    int statusStep_ = 0;  // status window: 0 closed, 1 spending, 2 closing
    uint64_t lastSeen_ = 0;

    const eng::DrawRecord* SkillButton(int nth, float width) {
        int seen = 0;
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->window == 3 && r->kind == eng::DrawKind::Button && r->rect.width == width && ++seen == nth) return r;
        return nullptr;
    }

    // Clicks the centre of `r`; false (and nothing done) while it is not drawn yet: a
    // page of the window changes in the pass after the click that turned it.
    bool Click(eng::InputSession& in, const eng::DrawRecord* r) {
        if (!r) return false;
        in.MouseMove(r->ScreenCenter(world_.screen)).MouseDown(0).Frame().MouseUp(0);
        return true;
    }

    // The skill window: "k" opens it, the third shortcut button picks the slot, the
    // Healing Light row's button fills it, "X" closes the window.
    bool UseSkillWindow(eng::InputSession& in, game::SkillWindowC& skills) {
        const eng::DrawList& drawn = world_.Get<eng::Interface>().drawList();
        switch (menuStep_) {
            case 0:
                if (assignedHealing || !skills.HaveSkill(kHealingLight) || skills.menu) return false;
                Hold(in, {});
                in.KeyDown("k").Frame().KeyUp("k");
                menuStep_ = 1;
                return true;
            case 1:
                if (skills.shortcutPage && Click(in, SkillButton(3, 120))) menuStep_ = 2;
                return true;
            case 2:
                if (skills.skillListPage &&
                    Click(in, drawn.FindByTexture(eng::DrawKind::Button, "skills/healing_light")))
                    menuStep_ = 3;
                return true;
            default:
                if (skills.shortcutPage && SkillButton(3, 120) &&
                    SkillButton(3, 120)->texture == "skills/healing_light" && Click(in, drawn.FindButton("X"))) {
                    menuStep_ = 0;
                    assignedHealing = skills.skill[2] == kHealingLight;
                }
                return true;
        }
    }

    // The status window after a level-up: "c" opens it, each "+" click spends a point
    // (defence, attack, defence, attack, magic defence, over and over), "X" closes it.
    bool UseStatusWindow(eng::InputSession& in, game::StatusC& s, bool windowOpen) {
        const eng::DrawList& drawn = world_.Get<eng::Interface>().drawList();
        switch (statusStep_) {
            case 0:
                if (s.statusPoint <= 0 || world_.time.timeScale == 0) return false;
                Hold(in, {});
                in.KeyDown("c").Frame().KeyUp("c");
                statusStep_ = 1;
                return true;
            case 1: {
                if (!windowOpen) return true;
                if (s.statusPoint <= 0) {
                    statusStep_ = 2;
                    return true;
                }
                static constexpr int kOrder[5] = {1, 0, 1, 0, 3};
                const int want = kOrder[spent_++ % 5];
                int seen = 0;
                for (const eng::DrawRecord* r : drawn.records())
                    if (r->window == 0 && r->kind == eng::DrawKind::Button && r->caption == "+" && seen++ == want)
                        Click(in, r);
                return true;
            }
            default:
                if (Click(in, drawn.FindButton("X"))) statusStep_ = 0;
                return true;
        }
    }
    int spent_ = 0;

    // The kind a monster or corpse name belongs to (a young slime is a slime), -1 for none.
    static int KindOf(std::string_view name) {
        for (int k = 0; k < 3; ++k)
            if (name.find(kKinds[k]) != std::string_view::npos) return k;
        return -1;
    }
    bool Beaten(const std::string& kind) const {
        const int k = KindOf(kind);
        return k < 0 || kills[size_t(k)] > 0;
    }

    eng::GameObject* ChooseTarget(eng::Vec3 from, int level) {
        eng::GameObject* best = nullptr;
        float bestScore = 1e9f;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* s = m->GetComponent<game::StatusC>();
            if (!s || s->dead || m->destroying()) continue;
            float d = glm::length(m->transform().position() - from);
            // Ogres hit hard: left alone until level 3 unless one is already at hand.
            if (m->name == "Ogre" && level < 3 && d > 6) continue;
            float score = d + (Beaten(m->name) ? 60.0f : 0.0f);  // new kinds first
            if (score < bestScore) bestScore = score, best = m;
        }
        return best;
    }

    void Decide(eng::InputSession& in) override {
        if (swingHeld_) in.KeyUp("j"), swingHeld_ = false;
        if (skillHeld_) in.KeyUp(skillKey_), skillHeld_ = false;
        eng::GameObject* h = hero();
        game::StatusC* s = status();
        if (!h || !s || s->dead) return Hold(in, {});
        if (auto* skills = h->GetComponent<game::SkillWindowC>()) {
            sawLearnedBanner = sawLearnedBanner || skills->showSkillLearned;
            if (UseSkillWindow(in, *skills)) return;
        }
        if (auto* window = h->GetComponent<game::StatusWindowC>())
            if (UseStatusWindow(in, *s, window->show)) return;
        // The third shortcut heals (Recovery, then Healing Light once assigned).
        const bool tryNewSkill = assignedHealing && healingCasts == 0;  // a player tries what it learned
        if ((tryNewSkill || s->health * 100 < s->maxHealth * 45) && s->mana >= 20 && !skillHeld_) {
            Hold(in, {});
            in.KeyDown("3");
            skillKey_ = "3";
            skillHeld_ = true;
            return;
        }
        eng::Vec3 at = h->transform().position();
        // Pulling: a monster that notices the hero near the gate is led back to open
        // ground outside and fought there, so they come one or two at a time.
        // From level 3 an ogre is fought where it stands.
        eng::GameObject* current = target_.get();
        const bool ogreHunt = s->level >= 3 && current && current->name == "Ogre";
        if (!rally_ && !ogreHunt && at.z > kPullZ && EnemiesWithin(at, 9) > 0) rally_ = true;
        if (rally_) {
            eng::GameObject* m = NearestEnemy(at, 12);
            if (m && at.z < kGateZ + 1 && m->transform().position().z < kGateZ + 2) {
                quiet_ = 0;
                return Engage(in, at, *s, *m);
            }
            if (glm::length(at - kRally) < 1.5f && ++quiet_ > 90) rally_ = false, quiet_ = 0;
            return WalkBack(in, at, kRally);
        }
        eng::GameObject* target = target_.get();
        auto* ts = target ? target->GetComponent<game::StatusC>() : nullptr;
        if (!target || !ts || ts->dead || target->destroying() || --repath_ <= 0) {
            target = ChooseTarget(at, s->level);
            target_ = target;
            path_.clear();
            repath_ = 20;
            if (target) world_.Get<eng::NavWorld>().CalculatePath(at, target->transform().position(), path_);
        }
        if (!target) return Hold(in, {});
        eng::Vec3 goal = target->transform().position();
        eng::Vec3 flat = goal - at;
        flat.y = 0;
        if (glm::length(flat) < kReach) return Swing(in, at, *s, *target);
        // A caster in sight: a flame shot while mana lasts beyond a heal.
        if (target->name == "Shade" && glm::length(flat) < 10 && s->mana >= 30 && !skillHeld_) {
            in.KeyDown("1");
            skillKey_ = "1";
            skillHeld_ = true;
        }
        Hold(in, Steer(NextCorner(at, goal) - at));
    }

    static constexpr float kPullZ = 27.0f;                 // a few metres before the arena's gate
    static constexpr float kGateZ = 31.0f;                 // the gate in the arena's south wall
    static constexpr eng::Vec3 kRally{0.0f, 0.0f, 14.0f};  // open ground outside the gate

    eng::GameObject* NearestEnemy(eng::Vec3 at, float radius) {
        eng::GameObject* best = nullptr;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* ms = m->GetComponent<game::StatusC>();
            eng::Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (ms && !ms->dead && !m->destroying() && glm::length(d) < radius) best = m, radius = glm::length(d);
        }
        return best;
    }

    int EnemiesWithin(eng::Vec3 at, float radius) {
        int n = 0;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* ms = m->GetComponent<game::StatusC>();
            eng::Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (ms && !ms->dead && !m->destroying() && glm::length(d) < radius) ++n;
        }
        return n;
    }

    // The sword at `foe` in reach: first a step to face it (the swing goes where the
    // hero looks), then "j"; the whirl slash ("2") when two or more stand around.
    void Swing(eng::InputSession& in, eng::Vec3 at, const game::StatusC& s, eng::GameObject& foe) {
        eng::Vec3 d = foe.transform().position() - at;
        d.y = 0;
        eng::Vec3 facing = hero()->transform().forward();
        facing.y = 0;
        const bool away = glm::length(d) > 1e-3f && glm::length(facing) > 1e-3f &&
                          glm::dot(glm::normalize(d), glm::normalize(facing)) < 0.8f;
        if (away && ++turning_ < 15) return Hold(in, Steer(d));
        turning_ = 0;
        Hold(in, {});
        if (!skillHeld_ && EnemiesWithin(at, 2.5f) >= 2 && s.mana >= 35) {
            in.KeyDown("2");
            skillKey_ = "2";
            skillHeld_ = true;
            return;
        }
        in.KeyDown("j");
        swingHeld_ = true;
    }

    // Goes for `foe` along the navigation mesh (a wall may stand between), the sword
    // once the way to it is short.
    void Engage(eng::InputSession& in, eng::Vec3 at, const game::StatusC& s, eng::GameObject& foe) {
        if (target_.get() != &foe || --repath_ <= 0) {
            target_ = &foe;
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at, foe.transform().position(), path_);
        }
        float way = 0;
        eng::Vec3 from = at;
        for (const eng::Vec3& c : path_) way += glm::length(c - from), from = c;
        eng::Vec3 d = foe.transform().position() - at;
        d.y = 0;
        if (glm::length(d) < kReach && (path_.empty() || way < kReach + 0.5f || glm::length(d) < 1.2f))
            return Swing(in, at, s, foe);
        Hold(in, Steer(NextCorner(at, foe.transform().position()) - at));
    }

    // Walks to `goal` along the navigation mesh, fighting only what stands in reach.
    void WalkBack(eng::InputSession& in, eng::Vec3 at, eng::Vec3 goal) {
        // Whoever closes in is met; inside the arena the hero only runs, since fighting
        // there draws it deeper in.
        eng::GameObject* m = at.z < kGateZ + 1 ? NearestEnemy(at, 3.0f) : nullptr;
        if (m) return Engage(in, at, *status(), *m);
        if (target_ || --repath_ <= 0) {
            target_ = nullptr;
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at, goal, path_);
        }
        eng::Vec3 d = NextCorner(at, goal) - at;
        d.y = 0;
        Hold(in, glm::length(d) > 0.6f ? Steer(d) : std::set<std::string>{});
    }

    void Count() override {
        uint64_t newest = lastSeen_;
        for (eng::GameObject* o : world_.objects()) {
            if (o->creationOrder() <= lastSeen_) continue;
            newest = std::max(newest, o->creationOrder());
            if (o->name.ends_with("Corpse(Clone)"))
                if (const int k = KindOf(o->name); k >= 0) ++kills[size_t(k)];
            if (o->name == "HealingBurst(Clone)") ++healingCasts;
        }
        lastSeen_ = newest;
    }
};

}  // namespace scenario

#pragma once
// A scripted player for the base camp: it looks at the world the way a player looks
// at the screen and answers with keys and clicks only, one frame at a time. It walks
// (WASD, relative to the camera's heading) along the navigation path toward the
// nearest monster of a kind it still wants (one of each unless told more), leaving
// the ogres until level 3 and fighting first whatever stands at its elbow; below
// level 5, whatever notices it near the arena's gate it leads back to open ground
// outside and fights there. The hero faces where the camera looks, so it turns the
// camera to its foe with the mouse, then swings with "j" in reach, "2" (whirl slash)
// when crowded, "1" (the first shortcut) at casters, "3" when hurt; a foe that loses
// nothing to its sword for five seconds is left alone for a while. After a level-up it
// spends its points in the status panel ("c"), and once it has learned Healing Light it
// clicks it onto the third shortcut from the skill tree ("k") and tries it; badly hurt
// with no mana left, it drinks a red potion from the inventory ("i"). Every frame goes
// through the world's Input, so an InputRecorder attached to the world records the
// whole run.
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
#include "engine/ui/widgets.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/key_player.h"

namespace scenario {

class CampPlayer : public KeyPlayer {
public:
    static constexpr int kHealingLight = 2;  // skill number in the skill database
    static constexpr int kRedPotion = 1;     // item number in the item database
    static constexpr float kReach = 2.3f;    // metres from a monster's centre where the sword lands
    static constexpr float kElbow = 1.6f;    // a monster this close stands in the way
    static constexpr const char* kKinds[3] = {"Slime", "Ogre", "Shade"};

    explicit CampPlayer(eng::World& world) : KeyPlayer(world) {}

    eng::GameObject* hero() { return world_.FindWithTag("Player"); }
    game::StatusC* status() {
        eng::GameObject* h = hero();
        return h ? h->GetComponent<game::StatusC>() : nullptr;
    }

    // Monsters of each kind killed and Healing Light casts, counted by the objects they leave.
    std::array<int, 3> kills{};
    // How many of each kind the player is out to kill: kinds short of it are hunted first.
    std::array<int, 3> wanted{1, 1, 1};
    int healingCasts = 0;
    int potionsDrunk = 0;
    bool assignedHealing = false;
    bool sawLearnedBanner = false;

    // Frames of standing still with every key let go (a break in the fighting).
    void Rest(int frames) {
        resting_ = true;
        for (int f = 0; f < frames; ++f) Step();
        resting_ = false;
    }

private:
    eng::Ref<eng::GameObject> target_;
    int repath_ = 0;
    bool swingHeld_ = false;
    bool skillHeld_ = false;
    const char* skillKey_ = "3";
    bool rally_ = false;  // fighting on the open ground outside the gate
    int quiet_ = 0;       // frames at the rally point with nobody near
    int retreat_ = 0;     // frames of walking back before engaging again
    eng::Ref<eng::GameObject> stuckFoe_;  // the foe being swung at, its health and since when
    eng::Ref<eng::GameObject> shunned_;   // a foe the sword could not reach, left alone for a while
    float shunnedUntil_ = 0;
    int stuckHealth_ = 0;
    float stuckSince_ = 0;
    int fruitlessRallies_ = 0;  // rallies in a row that nobody followed
    int turning_ = 0;     // frames spent turning to face a foe before swinging anyway
    int menuStep_ = 0;    // skill window: 0 closed, then the clicks in turn
    int statusStep_ = 0;  // status window: 0 closed, 1 spending, 2 closing
    uint64_t lastSeen_ = 0;
    bool resting_ = false;

    void Press(eng::InputSession& in, const char* key) {
        Hold(in, {});
        in.KeyDown(key).Frame().KeyUp(key);
    }

    // The skill tree: "k" opens it, the learned Healing Light slot opens the shortcut
    // chooser, its third button puts the skill there, "k" closes the tree.
    bool UseSkillWindow(eng::InputSession& in, game::SkillWindowC& skills) {
        switch (menuStep_) {
            case 0:
                if (assignedHealing || !skills.HaveSkill(kHealingLight) || world_.time.timeScale == 0) return false;
                Press(in, "k");
                menuStep_ = 1;
                return true;
            case 1:
                if (ClickWidget(in, "Skills/Frame/Slot5")) menuStep_ = 2;
                return true;
            case 2:
                if (ClickWidget(in, "Skills/ShortcutPanel/Shortcut3")) menuStep_ = 3;
                return true;
            default:
                if (skills.skill[2] == kHealingLight && !Widget("Skills/ShortcutPanel")) {
                    Press(in, "k");
                    menuStep_ = 0;
                    assignedHealing = true;
                }
                return true;
        }
    }

    // The status panel after a level-up: "c" opens it, each "+" click spends a point
    // (defence, attack, defence, attack, magic defence, over and over), "c" closes it.
    bool UseStatusWindow(eng::InputSession& in, game::StatusC& s) {
        switch (statusStep_) {
            case 0:
                if (s.statusPoint <= 0 || world_.time.timeScale == 0) return false;
                Press(in, "c");
                statusStep_ = 1;
                return true;
            case 1: {
                if (!Widget("Status/Frame")) return true;
                if (s.statusPoint <= 0) {
                    statusStep_ = 2;
                    return true;
                }
                static constexpr int kOrder[5] = {1, 0, 1, 0, 3};
                ClickWidget(in, "Status/Frame/Up" + std::to_string(kOrder[spent_++ % 5]));
                return true;
            }
            default:
                Press(in, "c");
                statusStep_ = 0;
                return true;
        }
    }
    int spent_ = 0;

    // A shown widget of the hero's interface set by its path, or null.
    const eng::RectTransform* Widget(const std::string& path) {
        eng::GameObject* h = hero();
        auto* set = h ? h->GetComponent<game::UiMasterC>() : nullptr;
        eng::Transform* t = set && set->ev ? set->ev->transform().Find(path) : nullptr;
        if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
        return t->gameObject().GetComponent<eng::RectTransform>();
    }
    // Clicks the centre of a shown widget; false (nothing done) while it is hidden.
    bool ClickWidget(eng::InputSession& in, const std::string& path) {
        const eng::RectTransform* w = Widget(path);
        if (!w) return false;
        const eng::Rect r = w->screenRect();
        in.MouseMove({r.x + r.width / 2, r.y + r.height / 2}).MouseDown(0).Frame().MouseUp(0);
        return true;
    }

    // A red potion from the inventory when badly hurt with no mana to heal: "i" opens the
    // panel, the potion's row is clicked, "i" closes it.
    bool UsePotion(eng::InputSession& in, game::StatusC& s) {
        auto* inv = hero()->GetComponent<game::InventoryC>();
        switch (potionStep_) {
            case 0:
                if (!inv || s.health * 100 >= s.maxHealth * 30 || s.mana >= 20 || !inv->CheckItem(kRedPotion, 0, 1) ||
                    world_.time.timeScale == 0)
                    return false;
                Press(in, "i");
                potionStep_ = 1;
                return true;
            case 1:
                if (ClickWidget(in, "Inventory/Frame/ItemIcon" + std::to_string(inv->FindItemSlot(kRedPotion)))) {
                    ++potionsDrunk;
                    potionStep_ = 2;
                }
                return true;
            default:
                Press(in, "i");
                potionStep_ = 0;
                return true;
        }
    }
    int potionStep_ = 0;

    // The kind a monster or corpse name belongs to (a young slime is a slime), -1 for none.
    static int KindOf(std::string_view name) {
        for (int k = 0; k < 3; ++k)
            if (name.find(kKinds[k]) != std::string_view::npos) return k;
        return -1;
    }
    bool Beaten(const std::string& kind) const {
        const int k = KindOf(kind);
        return k < 0 || kills[size_t(k)] >= wanted[size_t(k)];
    }

    eng::GameObject* ChooseTarget(eng::Vec3 from, int level) {
        eng::GameObject* best = nullptr;
        float bestScore = 1e9f;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* s = m->GetComponent<game::StatusC>();
            if (!s || s->dead || m->destroying() || Shunned(*m)) continue;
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
        if (resting_ || !h || !s || s->dead) return Hold(in, {});
        if (auto* skills = h->GetComponent<game::SkillWindowC>()) {
            sawLearnedBanner = sawLearnedBanner || skills->showSkillLearned;
            if (UseSkillWindow(in, *skills)) return;
        }
        if (UseStatusWindow(in, *s)) return;
        if (UsePotion(in, *s)) return;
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
        // From level 3 an ogre is fought where it stands, from level 5 anything is.
        eng::GameObject* current = target_.get();
        const bool ogreHunt = s->level >= 3 && current && current->name == "Ogre";
        const bool seasoned = s->level >= 5;
        // Twice back at the rally point with nobody following: the ones at the gate stay
        // put, so the hero goes in and fights there.
        const bool pressOn = fruitlessRallies_ >= 2;
        if (!rally_ && !ogreHunt && !pressOn && !seasoned && at.z > kPullZ && EnemiesWithin(at, 9) > 0) rally_ = true;
        if (rally_) {
            eng::GameObject* m = retreat_ > 0 && retreat_-- ? nullptr : NearestEnemy(at, 12);
            if (m && at.z < kGateZ + 1 && m->transform().position().z < kGateZ + 2) {
                quiet_ = 0;
                fruitlessRallies_ = 0;
                return Engage(in, at, *s, *m);
            }
            if (glm::length(at - kRally) < 1.5f && ++quiet_ > 90) rally_ = false, quiet_ = 0, ++fruitlessRallies_;
            return WalkBack(in, at, kRally);
        }
        // A foe at the hero's elbow is fought first: walking on past it gets nowhere.
        if (eng::GameObject* m = NearestEnemy(at, kElbow)) return Engage(in, at, *s, *m);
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

    static float Yaw(eng::Vec3 d) { return glm::degrees(std::atan2(d.x, d.z)); }

    bool Shunned(const eng::GameObject& m) const {
        return &m == shunned_.get() && world_.time.time < shunnedUntil_;
    }

    eng::GameObject* NearestEnemy(eng::Vec3 at, float radius) {
        eng::GameObject* best = nullptr;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* ms = m->GetComponent<game::StatusC>();
            eng::Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (ms && !ms->dead && !m->destroying() && !Shunned(*m) && glm::length(d) < radius)
                best = m, radius = glm::length(d);
        }
        return best;
    }

    int EnemiesWithin(eng::Vec3 at, float radius) {
        int n = 0;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            auto* ms = m->GetComponent<game::StatusC>();
            eng::Vec3 d = m->transform().position() - at;
            d.y = 0;
            if (ms && !ms->dead && !m->destroying() && !Shunned(*m) && glm::length(d) < radius) ++n;
        }
        return n;
    }

    // The sword at `foe` in reach: first a step to face it (the swing goes where the
    // hero looks), then "j"; the whirl slash ("2") when two or more stand around.
    void Swing(eng::InputSession& in, eng::Vec3 at, const game::StatusC& s, eng::GameObject& foe) {
        // A foe in reach that loses nothing for five seconds (wedged in the gate): back off.
        const int foeHealth = foe.GetComponent<game::StatusC>()->health;
        if (&foe != stuckFoe_.get() || foeHealth != stuckHealth_) {
            stuckFoe_ = &foe;
            stuckHealth_ = foeHealth;
            stuckSince_ = world_.time.time;
        } else if (world_.time.time - stuckSince_ > 5) {
            stuckSince_ = world_.time.time;
            shunned_ = &foe;
            shunnedUntil_ = world_.time.time + 20;
            rally_ = true;
            retreat_ = 180;
            return Hold(in, {});
        }
        eng::Vec3 d = foe.transform().position() - at;
        d.y = 0;
        eng::Vec3 facing = hero()->transform().forward();
        facing.y = 0;
        const bool away = glm::length(d) > 1e-3f && glm::length(facing) > 1e-3f &&
                          glm::dot(glm::normalize(d), glm::normalize(facing)) < 0.8f;
        if (away && ++turning_ < 15) {
            // The hero faces where the camera looks: the mouse turns it toward the foe
            // (half a degree of yaw per pixel).
            const float off = std::remainder(Yaw(d) - Yaw(facing), 360.0f);
            Hold(in, {});
            in.MouseDelta({off * 2, 0});
            return;
        }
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

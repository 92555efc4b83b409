#pragma once
// The player of the campaign: it plays the game only through the world's Input, as a
// person would: walks the hero along the navigation path with WASD, clicks what is
// drawn by its caption or style, presses and types keys, talks (walks up and pages
// with E until the box closes) and fights (J in reach, the skill shortcuts now and
// then). It also listens to the log: a warning line anywhere in the run is a fault
// the campaign reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/advert.h"
#include "engine/render/material.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/events/dialogue.h"
#include "game/items/inventory.h"
#include "game/quests/quest_client.h"
#include "game/quests/quest_stat.h"
#include "tests/scenarios/key_player.h"

namespace campaign {

// Scene objects by name, hidden ones too.
inline eng::GameObject* Named(eng::World& world, std::string_view name) {
    for (eng::GameObject* o : world.objects())
        if (o->name == name && !o->destroying()) return o;
    return nullptr;
}

class Player : public scenario::PathWalker {
public:
    explicit Player(eng::World& world) : PathWalker(world) {
        world.log.sink = [this](const eng::Log::Line& l) {
            if (l.level >= eng::LogLevel::Warning) warnings_.push_back(l.text);
        };
    }
    ~Player() override { world_.log.sink = nullptr; }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    eng::World& world() { return world_; }
    // The hero, hidden ones too (in a vehicle, between a warp and its arrival).
    eng::GameObject* hero() { return game::FindHero(world_); }
    game::StatusC& status() { return *hero()->GetComponent<game::StatusC>(); }
    game::QuestStatC& quests() { return *hero()->GetComponent<game::QuestStatC>(); }
    game::InventoryC& bag() { return *hero()->GetComponent<game::InventoryC>(); }
    // How many of item `id` the bag holds.
    int Held(int id) {
        const size_t slot = size_t(bag().FindItemSlot(id));  // beyond the bag when absent
        return slot < bag().itemQuantity.size() ? bag().itemQuantity[slot] : 0;
    }
    // A piece of equipment `id` lies in the bag (not worn).
    bool InBag(int id) { return size_t(bag().FindEquipmentSlot(id)) < bag().equipment.size(); }
    // Quest `id` is in the hero's log (taken, not yet handed in).
    bool Taken(int id) { return quests().CheckQuestSlot(id); }
    // Quest `id` was handed in: out of the log with its progress kept (a cancelled one's is 0).
    bool Cleared(int id) { return !Taken(id) && game::QuestStatC::questProgress[size_t(id)] > 0; }

    // ---- Looking and clicking ----
    // The control drawn with this caption, or with this style when `byStyle`.
    const eng::DrawRecord* Drawn(std::string_view name, bool byStyle = false) {
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if ((byStyle ? r->styleName : r->caption) == name) return r;
        return nullptr;
    }
    bool Click(std::string_view name, bool byStyle = false) { return Click(Drawn(name, byStyle)); }
    bool Click(const eng::DrawRecord* r) {
        if (!r) return false;
        Run(eng::InputSession().Click(r->ScreenCenter(world_.screen)).Frame());
        return true;
    }
    // Clicks the centre of the retained widget at `path` under `root` (false when hidden).
    bool ClickWidget(eng::GameObject& root, std::string_view path) {
        eng::Transform* t = root.transform().Find(path);
        if (!t || !t->gameObject().activeInHierarchy()) return false;
        const eng::Rect r = t->gameObject().GetComponent<eng::RectTransform>()->screenRect();
        Run(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame());
        return true;
    }
    // The icon button of a shop's row (in the shop's window) showing `icon`.
    bool ClickRow(const eng::Texture* icon) {
        const eng::DrawRecord* row = nullptr;
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->kind == eng::DrawKind::Button && r->window >= 0 && icon && r->texture == icon->name) row = r;
        return Click(row);
    }
    // Types a quantity into the drawn text field (a shop's confirmation box shows "1").
    void TypeQuantity(std::string_view digits) {
        const eng::DrawRecord* field = nullptr;
        for (const eng::DrawRecord* r : world_.Get<eng::Interface>().drawList().records())
            if (r->kind == eng::DrawKind::TextField) field = r;
        ASSERT_TRUE(Click(field)) << "the quantity field";
        Tap("backspace");
        Type(digits);
    }
    // Closes the advert card shown as the pause menu or the game-over screen opens.
    void CloseAdvert() {
        Wait(1);
        if (world_.Get<eng::AdvertService>().showing()) Click("Close");
        Wait(1);
    }
    // One key press, with no frames after it.
    void Tap(std::string_view key) { Run(eng::InputSession().PressKey(key)); }
    void Type(std::string_view text) { Run(eng::InputSession().Text(text).Frame()); }

    // From the title's main page: "Start Game" in the first slot, `name` typed over the
    // default, the character `steps` clicks of ">" along the list, "Done".
    void NewGame(std::string_view name, int steps) {
        ASSERT_TRUE(Click("Start Game", true));
        ASSERT_TRUE(Click("SLOT 1"));
        Wait(1);
        ASSERT_TRUE(Click("PLAYER"));
        for (int i = 0; i < 6; ++i) Tap("backspace");
        Type(name);
        for (int i = 0; i < steps; ++i) ASSERT_TRUE(Click(">", true));
        ASSERT_TRUE(Click("Done", true));
        Wait(2);
    }

    // From the splash of a first run: the title, its card about adverts, then NewGame.
    void NewGameFromSplash(std::string_view name, int steps) {
        ASSERT_TRUE(Until([&] { return world_.activeScene() == "Title"; }, 6));
        Wait(2);
        ASSERT_TRUE(Click("OK")) << "the first run's card about adverts";
        NewGame(name, steps);
    }

    // ---- Waiting and walking ----
    // Plays (standing) until `done`, at most `seconds` of frames.
    template <class F>
    bool Until(F done, float seconds) {
        mode_ = Mode::Stand;
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Walks toward `gate` until the scene `from` has been left, at most `seconds`.
    bool WalkOut(eng::Vec3 gate, float seconds) {
        const std::string from = world_.activeScene();
        goal_ = gate;
        walking_ = true;
        repath_ = 0;
        const bool left = Until([&] { return world_.activeScene() != from; }, seconds);
        walking_ = false;
        Step();
        return left;
    }
    bool WalkOut(std::string_view gate, float seconds) { return WalkOut(Named(world_, gate)->transform().position(), seconds); }

    // ---- Talking ----
    // Walks up to `speaker` and pages through its talk with E until the box closes (or
    // `done` holds: what the talk opens, a quest window say). False when no box opened.
    template <class Done>
    bool Talk(std::string_view speaker, Done done, float reach = 1.6f) {
        eng::GameObject* who = Named(world_, speaker);
        if (!who || !WalkTo(who->transform().position(), reach)) return false;
        bool opened = false;
        for (int press = 0; press < 40 && !done(); ++press) {
            Press("e", 0);
            // A page types out in unscaled time, also while the game is paused.
            for (int f = 0; f < 240 && Typing(); ++f) Step();
            Wait(2);
            if (TalkOpen()) opened = true;
            else if (opened) break;
        }
        return opened || done();
    }
    bool Talk(std::string_view speaker, float reach = 1.6f) {
        return Talk(speaker, [] { return false; }, reach);
    }
    // A talk's box (or a quest giver's) is open somewhere.
    bool TalkOpen() {
        for (game::Dialogue* t : world_.FindObjectsOfType<game::Dialogue>())
            if (t->PageOpen()) return true;
        for (game::QuestClient* q : world_.FindObjectsOfType<game::QuestClient>())
            if (q->InTalk()) return true;
        return false;
    }

    // ---- Fighting ----
    // Fights `foe` with J and the skill keys until it is dead (true) or `seconds` pass.
    bool Fight(eng::GameObject& foe, float seconds) {
        foe_ = &foe;
        radius_ = 0;
        return FightUntil([&] { return !Alive(foe_.get()); }, seconds);
    }
    // Fights the foes within `radius` of where the hero stands now until none is left.
    bool FightAround(float radius, float seconds) {
        arena_ = hero()->transform().position();
        radius_ = radius;
        foe_ = {};
        return FightUntil([&] { return !Nearest(); }, seconds);
    }
    static bool Alive(eng::GameObject* m) {
        auto* s = m ? m->GetComponent<game::StatusC>() : nullptr;
        return s && !s->dead && !m->destroying();
    }

    // ---- The log ----
    // Every warning or error line written since this player began.
    const std::vector<std::string>& warnings() const { return warnings_; }
    ::testing::AssertionResult NoWarnings() const {
        if (warnings_.empty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << warnings_.size() << " warning lines:";
        for (const std::string& w : warnings_) failure << "\n  " << w;
        return failure;
    }

protected:
    void Decide(eng::InputSession& in) override {
        if (mode_ == Mode::Fight) return DecideFight(in);
        if (walking_ && hero()) return PathWalker::Decide(in);
        Hold(in, {});
    }

private:
    enum class Mode { Stand, Fight };
    static constexpr float kReach = 2.0f;  // metres from a foe's centre where the sword lands

    Mode mode_ = Mode::Stand;
    eng::Ref<eng::GameObject> foe_;  // the chosen foe, or the nearest one's while fighting around
    eng::Vec3 arena_{0};
    float radius_ = 0;  // 0 while fighting one chosen foe
    int fightFrame_ = 0;
    std::vector<std::string> warnings_;

    void Run(eng::InputSession in) { eng::InputPlayer(std::move(in)).Run(world_); }

    bool Typing() {
        for (game::Dialogue* t : world_.FindObjectsOfType<game::Dialogue>())
            if (t->PageOpen() && t->begin) return true;
        for (game::QuestClientC* q : world_.FindObjectsOfType<game::QuestClientC>())
            if (q->showGui && q->begin) return true;
        return false;
    }

    template <class F>
    bool FightUntil(F done, float seconds) {
        mode_ = Mode::Fight;
        fightFrame_ = 0;
        repath_ = 0;
        bool won = false;
        for (int i = 0; i < int(seconds * 60) && hero(); ++i) {
            if ((won = done())) break;
            Step();
        }
        mode_ = Mode::Stand;
        Wait(20);  // let go and let the last blow land
        return won || done();
    }

    // The nearest live foe within the fight's radius of where it began.
    eng::GameObject* Nearest() {
        eng::GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (eng::GameObject* m : world_.FindGameObjectsWithTag("Enemy")) {
            const float d = glm::length(m->transform().position() - arena_);
            if (Alive(m) && d < radius_ && d < bestDistance) best = m, bestDistance = d;
        }
        return best;
    }

    void DecideFight(eng::InputSession& in) {
        eng::GameObject* h = hero();
        if (!h) return Hold(in, {});
        if (radius_ > 0 && !Alive(foe_.get())) foe_ = Nearest();
        eng::GameObject* foe = foe_.get();
        if (!Alive(foe)) return Hold(in, {});
        const eng::Vec3 at = h->transform().position(), there = foe->transform().position();
        eng::Vec3 d = there - at;
        d.y = 0;
        ++fightFrame_;
        if (glm::length(d) < kReach) {
            // Swing; every two seconds one of the skill shortcuts in turn.
            static constexpr const char* kSkills[] = {"1", "2", "3"};
            if (fightFrame_ % 120 == 0) return Hold(in, {kSkills[(fightFrame_ / 120) % 3]});
            return Hold(in, {"j"});
        }
        if (--repath_ <= 0) {
            repath_ = 20;
            path_.clear();
            world_.Get<eng::NavWorld>().CalculatePath(at, there, path_);
        }
        Hold(in, Steer(NextCorner(at, there) - at));
    }
};

}  // namespace campaign

// The party in the shipped camp and city: the hero hires two companions at the camp's
// mercenary tent, walks into the arena where the three fight the slimes together (the
// hero never swings: every wound the monsters take is the companions'), and the party
// follows the hero through the road's teleporter into the city and stands beside it.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/status.h"
#include "game/companions/ai_friend.h"
#include "game/companions/spawn_partner.h"
#include "game/core/hero.h"
#include "game/items/inventory.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class CompanionsScenario : public test::WorldTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(world().LoadScene("BaseCamp"));
        Seconds(1);
        hero_ = game::FindHero(world());
        ASSERT_NE(hero_, nullptr);
    }
    void Press(const char* key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world()); }
    // Clicks where `caption` shows: a picture button's caption is a label over it.
    void Click(const std::string& caption) {
        const eng::DrawRecord* r = world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, caption);
        ASSERT_NE(r, nullptr) << caption;
        eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world().screen)).Frame()).Run(world());
    }
    // Hires the tent's entry whose button reads `caption`.
    void Hire(const std::string& caption) {
        Press("e");
        Frames(1);
        Click(caption);
        Frames(1);
    }
    game::SpawnPartnerC& Roster() { return *hero_->GetComponent<game::SpawnPartnerC>(); }
    static game::StatusC& Status(eng::GameObject& o) { return *o.GetComponent<game::StatusC>(); }
    eng::GameObject* hero_ = nullptr;
};

TEST_F(CompanionsScenario, TwoHiredCompanionsFightBesideTheHeroAndFollowItIntoTheCity) {
    // At the mercenary tent: Kaoru and Rose, 200 and 180 of the hero's 500.
    hero_->transform().SetPosition(world().Find("Mercenary Post")->transform().position() + Vec3(1, 0.05f, 0));
    Seconds(0.5f);
    Hire("Kaoru : LV 3\n Pay :200");
    Hire("Rose : LV 3\n Pay :180");
    EXPECT_EQ(hero_->GetComponent<game::InventoryC>()->cash, 500 - 200 - 180);
    ASSERT_NE(hero_->GetComponent<game::SpawnPartnerC>(), nullptr);
    eng::GameObject* kaoru = Roster().currentPartner[0].get();
    eng::GameObject* rose = Roster().currentPartner[1].get();
    ASSERT_NE(kaoru, nullptr);
    ASSERT_NE(rose, nullptr);
    EXPECT_EQ(kaoru->tag(), "Ally");
    EXPECT_EQ(rose->tag(), "Ally3");

    // Into the arena by the slimes' lair; the hero stands and lets the party fight.
    const Vec3 arena{2.5f, 0.05f, 37};
    hero_->transform().SetPosition(arena);
    hero_->SendMessage("MoveToMaster");
    std::set<eng::GameObject*> wounded;
    bool staggered = false;
    const int expBefore = Status(*kaoru).exp + 0, levelBefore = Status(*kaoru).level;
    for (int frame = 0; frame < 40 * 60; ++frame) {
        Frames(1);
        auto& hero = Status(*hero_);
        hero.health = hero.maxHealth;  // the test is about the party: the hero stays up
        for (eng::GameObject* m : world().FindGameObjectsWithTag("Enemy"))
            if (Status(*m).health < Status(*m).maxHealth) wounded.insert(m);
        for (eng::GameObject* c : {kaoru, rose}) staggered = staggered || Status(*c).flinch;
        hero_->transform().SetPosition(arena);
    }
    EXPECT_GE(wounded.size(), 2u) << "the companions hurt monsters";
    EXPECT_TRUE(staggered) << "a companion took a hit and staggered";
    EXPECT_TRUE(Status(*kaoru).exp > expBefore || Status(*kaoru).level > levelBefore)
        << "the first ally shares the experience of a kill";
    ASSERT_FALSE(Roster().currentPartner[0].get() == nullptr) << "Kaoru survived";

    // Along the road to the city.
    const int membersBefore = int(!!Roster().currentPartner[0]) + int(!!Roster().currentPartner[1]);
    hero_->transform().SetPosition(world().Find("Road To City")->transform().position() + Vec3(0, 0.05f, 0));
    Seconds(3);
    ASSERT_EQ(world().activeScene(), "City");
    hero_ = game::FindHero(world());
    ASSERT_NE(hero_, nullptr);
    Frames(2);
    int beside = 0;
    for (const auto& ref : Roster().currentPartner) {
        eng::GameObject* m = ref.get();
        if (!m) continue;
        Vec3 d = m->transform().position() - hero_->transform().position();
        d.y = 0;
        EXPECT_LE(glm::length(d), 3.2f) << m->name << " stands beside the hero";
        ++beside;
    }
    EXPECT_EQ(beside, membersBefore) << "every surviving member came along";
}

}  // namespace

// Monster skills on a real brain: the draw over the skill set, the arming and the
// cadence, a stunned monster, a target out of reach and an empty skill set.
#include <gtest/gtest.h>

#include <map>

#include "game/enemies/monster_skill.h"
#include "tests/game/enemies/enemy_fixture.h"

namespace {

using enemy_test::Vec3;
using game::MonsterSkillC;

class MonsterSkillTest : public enemy_test::EnemyWorld {
protected:
    MonsterSkillTest() {
        Ground();
        for (const char* n : {"A", "B", "C"}) {
            Template(std::string(R"({"name": "Effect)") + n + "\"}", std::string("test/Effect") + n);
            Template(std::string(R"({"name": "Skill)") + n + "\"}", std::string("test/Skill") + n);
        }
    }
    // One skill entry: effect and skill templates of `letter`, with its times.
    static std::string Entry(const char* letter, float castTime, float delayTime) {
        return std::string(R"({"skillPrefab": "template:test/Skill)") + letter +
               R"(", "castEffect": "template:test/Effect)" + letter + R"(", "castTime": )" + std::to_string(castTime) +
               R"(, "delayTime": )" + std::to_string(delayTime) + "}";
    }
    // A monster with a skill component of `fields` (JSON without braces). Its brain
    // chases without moving and never reaches striking distance, so only skills act.
    eng::GameObject& Caster(Vec3 p, const std::string& fields) {
        return Monster(p, R"("speed": 0, "approachDistance": 0.5)", "AIenemyC",
                       R"(, {"type": "MonsterSkillC", "fields": {)" + fields + "}}");
    }
    static MonsterSkillC& Skill(eng::GameObject& o) { return *o.GetComponent<MonsterSkillC>(); }
    // The letter of the cast effect showing on the monster, or 0.
    static char ShowingEffect(eng::GameObject& o) {
        for (eng::Transform* c : o.transform().children())
            if (!c->gameObject().destroying() && c->gameObject().name.rfind("Effect", 0) == 0)
                return c->gameObject().name[6];
        return 0;
    }
};

TEST_F(MonsterSkillTest, ThreeSkillsAreEachDrawnAboutAThirdOfTheTimeAndOneSkillAlways) {
    struct Case {
        std::string set;
        std::map<char, std::pair<int, int>> bounds;  // letter: least and most of 300 draws
    } cases[] = {
        {"[" + Entry("A", 0, 0) + "," + Entry("B", 0, 0) + "," + Entry("C", 0, 0) + "]",
         {{'A', {70, 130}}, {'B', {70, 130}}, {'C', {70, 130}}}},
        {"[" + Entry("B", 0, 0) + "]", {{'B', {300, 300}}}},
    };
    for (const Case& c : cases) {
        world().random.Seed(7);
        auto& monster = Caster({0, 0, 0}, R"("delay": 1000, "skillSet": )" + c.set);  // only the test attempts
        Target({2, 0, 0});
        Frames(1);
        std::map<char, int> drawn;
        for (int i = 0; i < 300; ++i) {
            Skill(monster).StartRoutine(Skill(monster).UseSkill());
            ++drawn[ShowingEffect(monster)];
            Frames(4);  // the cast effect goes, then the attempt ends
            ASSERT_FALSE(Skill(monster).onSkill);
        }
        EXPECT_EQ(drawn.size(), c.bounds.size()) << c.set;
        for (auto [letter, range] : c.bounds) {
            EXPECT_GE(drawn[letter], range.first) << letter;
            EXPECT_LE(drawn[letter], range.second) << letter;
        }
        world().Destroy(monster);
        Frames(1);
    }
}

TEST_F(MonsterSkillTest, TheFirstAttemptComesAfterArmingAndTheDelayAndCastsThroughTheBrain) {
    auto& monster = Caster({0, 0, 0}, R"("skillSet": [)" + Entry("A", 0.5f, 1) + "]");
    Target({2, 0, 0});
    Seconds(3.4f);  // 1.5 s arming and 2 s of delay
    EXPECT_EQ(ShowingEffect(monster), 0);
    EXPECT_FALSE(Brain(monster).castSkill);
    Seconds(0.2f);
    EXPECT_EQ(ShowingEffect(monster), 'A');
    EXPECT_TRUE(Brain(monster).castSkill);
    EXPECT_TRUE(Brain(monster).freeze) << "the brain stands still while casting";
    Seconds(0.5f);
    EXPECT_EQ(ShowingEffect(monster), 0) << "the effect ends with the cast time";
    EXPECT_EQ(CountNamed("SkillA(Clone)"), 1);
    EXPECT_TRUE(Skill(monster).onSkill) << "still recovering";
    Seconds(1.0f);
    EXPECT_FALSE(Skill(monster).onSkill);
    EXPECT_FALSE(Brain(monster).castSkill);
}

TEST_F(MonsterSkillTest, AStunnedMonsterSkipsTheAttemptAndTriesAgainAfterTheNextDelay) {
    auto& monster = Caster({0, 0, 0}, R"("skillSet": [)" + Entry("A", 1, 0) + "]");
    Target({2, 0, 0});
    Frames(1);
    Status(monster).freeze = true;
    Seconds(3.6f);  // the attempt at 3.5 s found the monster stunned
    EXPECT_EQ(ShowingEffect(monster), 0);
    EXPECT_FALSE(Skill(monster).onSkill);
    EXPECT_LT(Skill(monster).wait, 0.2f) << "the timer started over";
    Status(monster).freeze = false;
    Seconds(1.8f);
    EXPECT_EQ(ShowingEffect(monster), 0) << "no retry before the delay";
    Seconds(0.3f);
    EXPECT_EQ(ShowingEffect(monster), 'A');
}

TEST_F(MonsterSkillTest, OutOfSkillDistanceTheCastEffectShowsAndTheWaitsRunButNothingSpawns) {
    auto& monster = Caster({0, 0, 0}, R"("skillDistance": 4.5, "skillSet": [)" + Entry("A", 0.5f, 0.5f) + "]");
    Target({4.6f, 0, 0});
    Seconds(3.6f);
    EXPECT_EQ(ShowingEffect(monster), 'A');
    EXPECT_FALSE(Brain(monster).castSkill) << "the brain refused";
    Seconds(0.5f);
    EXPECT_TRUE(Skill(monster).onSkill);
    Seconds(0.5f);
    EXPECT_FALSE(Skill(monster).onSkill);
    EXPECT_EQ(CountNamed("SkillA(Clone)"), 0);
}

TEST_F(MonsterSkillTest, AnEmptySkillSetLogsOneLineAndCastsNothing) {
    auto& monster = Caster({0, 0, 0}, R"("skillSet": [])");
    Target({2, 0, 0});
    Seconds(10);  // three attempts
    EXPECT_EQ(world().log.Count("Please assign Skill Set"), 1);
    EXPECT_FALSE(Skill(monster).onSkill);
    EXPECT_FALSE(Brain(monster).castSkill);
}

TEST_F(MonsterSkillTest, WithoutABrainTheCastEffectStillShowsAndOneLineIsLogged) {
    auto& idol = test::SpawnCharacter(
        world(), {.name = "Idol",
                  .components = R"({"type": "MonsterSkillC", "fields": {"delay": 0.5, "skillSet": [)" +
                                Entry("A", 0.2f, 0.2f) + "]}}"});
    Seconds(2.1f);  // arming, then the first attempt at 2 s
    EXPECT_EQ(ShowingEffect(idol), 'A');
    Seconds(3);  // three more attempts
    EXPECT_EQ(world().log.Count("Please assign AIenemyC"), 1);
    EXPECT_EQ(CountNamed("SkillA(Clone)"), 0);
}

}  // namespace

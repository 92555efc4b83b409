// The hero's attack controller on a real world: swing cadence and the combo's lock,
// restarting the combo after a pause, the recovery blocking everything, skills and their
// mana, silence, the interaction prompt and lock-on facing.
#include "game/combat/attack_trigger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/session.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/combat/auto_lockon.h"
#include "game/combat/bullet_status.h"
#include "game/combat/status.h"
#include "game/control/character_motor.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;
using game::AttackTriggerC;
using game::StatusC;

// Tests turn frame counts into durations with this step: 36 frames times kDt is 0.6 s.
constexpr float kDt = 1.0f / 60.0f;
// About 0.042 s, so a 0.25 s gap passes between roughly 0.21 and 0.29 s and can't be confused with
// the 0.7 s gap between combos.
constexpr float kFrameSlop = 2.5f * kDt;  // a routine resumes in the first frame after its wait

// Counts the named messages an object receives.
class MessageLog : public eng::Component {
public:
    std::vector<std::string> heard;
    void ActivateTrigger() { heard.push_back("ActivateTrigger"); }
    void GetOff() { heard.push_back("GetOff"); }
    // The activator names its message as a string, so the names listed here must match the strings
    // passed to GetActivator, such as "GetOff".
    static void Reflect(eng::Reflector<MessageLog>& r) {
        ENG_METHODS(r, ActivateTrigger, GetOff);
    }
};

// Shared world for the attack tests: the constructor lays the floor and registers the templates
// that Hero refers to by path, and Count, Watch and Until measure what the controller does frame
// by frame.
class AttackTest : public test::WorldTest {
protected:
    AttackTest() {
        // Spawned JSON refers to the component by this registered name, not by the C++ class name,
        // so it has to be registered before a test spawns a lever or a mount.
        world().registry().Add<MessageLog>("TestMessageLog");
        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, level with the
        // hero's origin.
        Spawn(R"({"name": "Floor", "transform": {"position": [0, -0.5, 0]},
                  "components": [{"type": "BoxCollider", "fields": {"size": [200, 1, 200]}}]})");
        // Attack objects without a volume: they only mark when a swing or a cast spawned.
        Template(R"({"name": "Swing", "components": [{"type": "BulletStatusC"}]})", "test/Swing");
        // Spawned copies carry the template's name plus "(Clone)", and Count compares the whole
        // name. Renaming a template here means changing the strings in the tests too.
        Template(R"({"name": "Bolt", "components": [{"type": "BulletStatusC"}]})", "test/Bolt");
        Template(R"({"name": "Point"})", "test/Point");
    }

    // A hero at the origin facing +z, with the clip-animated model unless `model` says
    // otherwise. `attackFields` are members of AttackTriggerC's fields (a leading comma
    // each); the defaults below are used for the keys it does not name.
    AttackTriggerC& Hero(const std::string& attackFields = "", const std::string& model = "heroes/HeroModel",
                         const std::string& statusFields = "") {
        // This key is written unconditionally and isn't among the replaceable defaults, so
        // `attackFields` should not name it again.
        std::string fields = R"("attackPrefab": "template:test/Swing")";
        const std::pair<const char*, const char*> defaults[] = {
            {"attackPoint", R"("obj:Hero/AttackPoint")"},
            {"attackCombo", R"(["clip:humanoid/attack1", "clip:humanoid/attack2", "clip:humanoid/attack3"])"},
            {"skill",
             R"([{"skillPrefab": "template:test/Bolt", "skillAnimation": "clip:humanoid/skill", "manaCost": 10}])"}};
        // The key is searched for together with both its quotes, so passing "skillDelay" doesn't
        // suppress the default for "skill". A key given as null still counts as named:
        // "attackPoint": null really leaves the hero without its default point.
        for (auto& [key, value] : defaults)
            if (attackFields.find("\"" + std::string(key) + "\"") == std::string::npos)
                fields += ", \"" + std::string(key) + "\": " + value;
        // The child names matter: "obj:Hero/Model" and "obj:Hero/AttackPoint" are resolved by
        // path. Either model template is renamed to "Model", so the same statistics work for both.
        // The equal atk and addAtk of 20 and the equal matk and addMatk of 7 are the values later
        // tests expect to find on the controller and on the payload.
        eng::GameObject& o = test::SpawnCharacter(
            world(), {.name = "Hero",
                      .statistics = R"("mainModel": "obj:Hero/Model", "atk": 20, "addAtk": 20, "matk": 7, "addMatk": 7)" +
                                    statusFields,
                      .mover = test::Capsule{1.8f, 0.4f},
                      .components = R"({"type": "AudioSource", "fields": {"playOnAwake": false}},
                                       {"type": "CharacterMotorC"},
                                       {"type": "AttackTriggerC", "fields": {)" +
                                    fields + attackFields + "}}",
                      .children = R"({"template": ")" + model + R"(", "name": "Model"},
                                     {"name": "AttackPoint", "transform": {"position": [0, 0.9, 0.6]}})"});
        return *o.GetComponent<AttackTriggerC>();
    }
    static StatusC& Status(AttackTriggerC& a) { return *a.GetComponent<StatusC>(); }
    eng::Input& input() { return world().Get<eng::Input>(); }

    int Count(const char* name) {
        int n = 0;
        for (auto* p : world().FindObjectsOfType<game::BulletStatusC>())
            if (p->gameObject().name == name) ++n;
        return n;
    }
    // Runs `seconds` of frames, writing down the game time of every new "Swing(Clone)".
    void Watch(float seconds, std::vector<float>& spawns, const char* name = "Swing(Clone)") {
        // Starting from the present count keeps objects spawned before the call out of the list.
        int seen = Count(name);
        // Rounding keeps a frame that float division might lose: 0.3 s must give 18 frames even if
        // the quotient comes out just below 18.
        const int frames = int(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            world().Step(kDt);
            // One entry is added per new object, so two spawns in one frame give two equal times.
            // `seen` never goes down, so the watched objects have to outlive the watch: a spawn
            // that only replaces a destroyed one would not be noted.
            for (int n = Count(name); seen < n; ++seen) spawns.push_back(world().time.time);
        }
    }
    // Runs frames until the game time reaches `t`.
    void Until(float t) {
        while (world().time.time + 0.5f * kDt < t) world().Step(kDt);
    }
    // A tagged body with no statistics: what the hero may turn to face.
    eng::GameObject& Body(const std::string& name, const std::string& tag, Vec3 at) {
        // The capsule is 1.8 high with its centre at 0.9, so `at` is the point under the body's
        // feet.
        return test::SpawnCharacter(
            world(),
            {.name = name,
             .tag = tag,
             .at = at,
             .status = false,
             .components =
                 R"({"type": "CapsuleCollider", "fields": {"center": [0, 0.9, 0], "height": 1.8, "radius": 0.4}})"});
    }
};

// Height is left out, so settling on the floor doesn't count as movement.
float Horizontal(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// With the first hit 0.1 s into a combo, the swings fall at about 0.1, 0.35 and 0.6 s, then after
// the lock at 1.3, 1.55 and 1.8 s. Two seconds therefore hold two whole combos and end inside the
// second recovery.
TEST_F(AttackTest, HoldingJSwingsEveryQuarterSecondThenLocksForTheLastClipsLength) {
    AttackTriggerC& atk = Hero();
    Frames(2);
    input().KeyDown("j");
    std::vector<float> swings;
    Watch(2.0f, swings);
    input().KeyUp("j");
    // The checks below index up to swings[3], so a shorter list has to stop the test here.
    ASSERT_GE(swings.size(), 4u);
    EXPECT_NEAR(swings[1] - swings[0], 0.25f, kFrameSlop);
    EXPECT_NEAR(swings[2] - swings[1], 0.25f, kFrameSlop);
    // After the third swing the hero recovers for attack3's 0.6 s, then the combo starts
    // over: its first swing hits 0.1 s after it starts.
    EXPECT_GE(swings[3] - swings[2], 0.6f + 0.1f);
    // Together with the lower bound this is stricter than a plain tolerance: the restart may come
    // a little late but never before the full 0.7 s.
    EXPECT_LT(swings[3] - swings[2], 0.6f + 0.1f + kFrameSlop);
    // Three swings per combo, a lock after each third.
    for (size_t i = 4; i < swings.size(); ++i)
        EXPECT_NEAR(swings[i] - swings[i - 1], (i % 3 == 0) ? 0.7f : 0.25f, kFrameSlop) << i;
    // Both combos were completed, so the counter has wrapped to the start and isn't left in the
    // middle.
    EXPECT_EQ(atk.conCombo, 0);
}

TEST_F(AttackTest, TheRecoveryAfterTheLastSwingBlocksSwingsSkillsKnockBackAndTheLunge) {
    AttackTriggerC& atk = Hero();
    Frames(2);
    // Each pass presses once and steps until the swing ends or the recovery begins. The first two
    // passes then wait 0.05 s beyond nextFire, well inside the half second that keeps the combo
    // going. The third must not wait, or part of the recovery would be over before it is measured.
    for (int i = 0; i < 3; ++i) {
        atk.TriggerAttack();
        while (!atk.atkDelay && atk.isCasting) world().Step(kDt);
        if (i < 2) Until(atk.nextFire + 0.05f);
    }
    ASSERT_TRUE(atk.atkDelay);
    EXPECT_TRUE(atk.meleefwd);  // the third swing's lunge is still running
    // Taken while the lunge flag is still set, so a lunge or a knock that moved the hero during
    // the lock would show up as distance from here.
    const Vec3 start = atk.transform().position();
    StatusC& status = Status(atk);
    // Everything the lock must refuse is requested at once: a knock, a direct attack, a direct
    // skill, and both keys, which stay held for the whole recovery.
    status.Flinch({1, 0, 0});
    atk.TriggerAttack();
    atk.TriggerSkill(0);
    input().KeyDown("1");
    input().KeyDown("j");
    int frames = 0;
    while (atk.atkDelay) {
        world().Step(kDt);
        ++frames;
    }
    // 0.6 s is 36 frames, and the tolerance admits 34 to 38.
    EXPECT_NEAR(frames * kDt, 0.6f, kFrameSlop);
    // These are the three swings of the loop above; neither the extra call nor the held key added
    // a fourth.
    EXPECT_EQ(Count("Swing(Clone)"), 3);
    EXPECT_EQ(Count("Bolt(Clone)"), 0);
    EXPECT_FALSE(atk.useSkill);
    EXPECT_LT(Horizontal(atk.transform().position(), start), 1e-3f);
}

struct PauseCase {
    float pause;    // seconds after nextFire
    // 2 means the press continued the combo with its second swing, 1 that it began again with the
    // first.
    int stepAfter;  // combo index after the press's hit
};

class ComboPauseTest : public AttackTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ComboPauseTest, APressLongerThanHalfASecondAfterNextFireRestartsTheCombo) {
    AttackTriggerC& atk = Hero();
    Frames(2);
    atk.TriggerAttack();
    while (atk.isCasting) world().Step(kDt);
    ASSERT_EQ(atk.c, 1);
    // The pause is counted from nextFire, not from the first press. The two cases, 0.4 and 0.6 s,
    // lie on either side of the half-second limit.
    Until(atk.nextFire + GetParam().pause);
    atk.TriggerAttack();
    // Without this check a refused press would skip the loop below and the old index would be
    // compared.
    ASSERT_TRUE(atk.isCasting);
    while (atk.isCasting) world().Step(kDt);
    EXPECT_EQ(atk.c, GetParam().stepAfter);
}

INSTANTIATE_TEST_SUITE_P(Pauses, ComboPauseTest, ::testing::Values(PauseCase{0.4f, 2}, PauseCase{0.6f, 1}),
                         [](const auto& p) {
                             // Test names may not contain a dot, so the pause is written in whole
                             // milliseconds: 0.4 becomes "After400ms". Rounding absorbs the float
                             // error of the product.
                             return "After" + std::to_string(int(std::lround(p.param.pause * 1000))) + "ms";
                         });

TEST_F(AttackTest, EachSwingPlaysItsComboClipOnLayerFifteenAndStampsThePayload) {
    AttackTriggerC& atk = Hero(R"(, "whileAttack": "WalkFree")");
    eng::Animation& anim = *atk.mainModel->GetComponent<eng::Animation>();
    // Checked before any frame or swing, so the layer must already be in place once the hero has
    // been created.
    EXPECT_EQ(anim.State("humanoid/attack2")->layer, 15);
    Frames(2);
    atk.TriggerAttack();
    EXPECT_TRUE(anim.IsPlaying("humanoid/attack1"));
    while (atk.isCasting) world().Step(kDt);
    // Waiting 0.1 s past nextFire allows the next swing yet stays under the half second that would
    // restart the combo, so attack2 is due.
    Until(atk.nextFire + 0.1f);
    atk.TriggerAttack();
    EXPECT_TRUE(anim.IsPlaying("humanoid/attack2"));
    while (atk.isCasting) world().Step(kDt);
    auto payloads = world().FindObjectsOfType<game::BulletStatusC>();
    // Both swing objects must still exist here, since the checks below read the first entry.
    ASSERT_EQ(payloads.size(), 2u);
    EXPECT_EQ(payloads[0]->shooterTag, "Player");
    EXPECT_EQ(payloads[0]->shooter.get(), &atk.gameObject());
    EXPECT_EQ(payloads[0]->playerAttack, 20);  // StatusC.addAtk
    // Spawned at the attack point, in front of the hero.
    EXPECT_NEAR(payloads[0]->transform().position().z, 0.6f, 0.2f);
}

struct ManaCase {
    int mana;
    bool casts;
};

class ManaTest : public AttackTest, public ::testing::WithParamInterface<ManaCase> {};

TEST_P(ManaTest, ASkillNeedsItsCostAndPaysItWhenTheCastEnds) {
    AttackTriggerC& atk = Hero();
    StatusC& status = Status(atk);
    status.mana = GetParam().mana;
    Frames(2);
    input().KeyDown("1");
    std::vector<float> bolts;
    // The key goes down between frames and is first seen by the next one, whose time is one step
    // later.
    const float pressed = world().time.time + kDt;
    // 0.35 s is 21 frames: past the release at 0.3 s but far from the end of the 1.2 s clip. The
    // checks below thus see the hero in mid-cast, with the bolt out and the mana not yet taken.
    Watch(0.35f, bolts, "Bolt(Clone)");
    input().KeyUp("1");
    if (!GetParam().casts) {
        EXPECT_TRUE(bolts.empty());
        EXPECT_FALSE(atk.isCasting);
        // With the 0.35 s already watched this outlasts the 1.2 s clip, so a cost charged at the
        // end of a wrongly started cast would be noticed.
        Seconds(1);
        EXPECT_EQ(status.mana, GetParam().mana);
        return;
    }
    // The 1.2 s cast clip releases 0.9 s before its end: 0.3 s after the press.
    ASSERT_EQ(bolts.size(), 1u);
    EXPECT_NEAR(bolts[0] - pressed, 0.3f, kFrameSlop);
    EXPECT_TRUE(atk.useSkill);
    EXPECT_FALSE(atk.GetComponent<game::CharacterMotorC>()->canControl);
    EXPECT_EQ(status.mana, GetParam().mana);  // not paid yet
    while (atk.isCasting) world().Step(kDt);
    // The cost comes off only when the cast ends; the case with exactly 10 mana finishes at 0.
    EXPECT_EQ(status.mana, GetParam().mana - 10);
    EXPECT_FALSE(atk.useSkill);
    EXPECT_TRUE(atk.GetComponent<game::CharacterMotorC>()->canControl);
}

// 9 and 10 sit on either side of the cost of 10, which fixes the comparison: having exactly the
// cost is enough.
INSTANTIATE_TEST_SUITE_P(Mana, ManaTest, ::testing::Values(ManaCase{9, false}, ManaCase{10, true}),
                         [](const auto& p) { return "With" + std::to_string(p.param.mana); });

TEST_F(AttackTest, SilenceBlocksSkillsFromKeysAndFromButtons) {
    AttackTriggerC& atk = Hero();
    // An on-screen button publishing "1", as the hero's controls carry.
    Spawn(R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Skill1", "layer": "UI", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                 "anchoredPosition": [100, 100], "sizeDelta": [100, 100]}},
            {"type": "Image"}, {"type": "OnScreenButton", "fields": {"buttonName": "1"}}]}]})");
    Status(atk).silence = true;
    Frames(2);
    // The button covers 100 to 200 on both axes, so the tap lands in its centre. The key, the
    // button and the direct call that follows are three ways into the same skill, and silence has
    // to stop them all.
    eng::InputPlayer(eng::InputSession().PressKey("1").Tap({150, 150})).Run(world());
    atk.TriggerSkill(0);
    // A cast would release its bolt after 0.3 s, so half a second is long enough to prove that
    // none was started.
    Seconds(0.5f);
    EXPECT_EQ(Count("Bolt(Clone)"), 0);
    EXPECT_FALSE(atk.isCasting);
    EXPECT_EQ(Status(atk).mana, 100);

    // Repeating the same tap without silence shows that it does hit the button, so the earlier
    // refusal wasn't just a missed tap.
    Status(atk).silence = false;
    eng::InputPlayer(eng::InputSession().Tap({150, 150})).Run(world());
    EXPECT_TRUE(atk.isCasting);  // the button casts through TriggerSkill
}

TEST_F(AttackTest, AnUnsetSecondSlotIgnoresItsKeyAndItsButton) {
    AttackTriggerC& atk = Hero();
    Frames(2);
    eng::InputPlayer(eng::InputSession().PressKey("2")).Run(world());
    // The default skill list fills only index 0. Index 1 is the slot of key "2", and 7 lies well
    // beyond it; both must be ignored without touching memory outside the list.
    atk.TriggerSkill(1);
    atk.TriggerSkill(7);
    Seconds(0.5f);
    EXPECT_FALSE(atk.isCasting);
    EXPECT_EQ(Count("Bolt(Clone)"), 0);
    // An unset slot must be skipped quietly, before the controller gets as far as complaining
    // about a missing clip.
    EXPECT_FALSE(world().log.Contains("Please assign skill animation in Skill Animation"));
}

TEST_F(AttackTest, ANonStackingSkillRemovesItsPreviousObject) {
    AttackTriggerC& atk = Hero(R"(, "skillDelay": 0.1)");
    atk.skill[0].cantStack = true;
    Frames(2);
    atk.TriggerSkill(0);
    while (atk.isCasting) world().Step(kDt);
    // Kept as a bare pointer because it is only compared later: its object is expected to be gone
    // by then and must not be dereferenced.
    eng::GameObject* first = atk.cantStackPrefab.get();
    ASSERT_NE(first, nullptr);
    // The wait is longer than the skillDelay of 0.1 s set above, so the second cast isn't turned
    // away by it.
    Seconds(0.2f);
    atk.TriggerSkill(0);
    while (atk.isCasting) world().Step(kDt);
    // Gives the removal of the first bolt a frame to take effect before the count.
    Frames(1);
    EXPECT_NE(atk.cantStackPrefab.get(), first);
    EXPECT_EQ(Count("Bolt(Clone)"), 1);
}

TEST_F(AttackTest, WithTheAnimatorTheLockAndTheReleaseComeFromTheBaseLayersClipCount) {
    AttackTriggerC& atk = Hero(R"(, "useMecanim": true)", "heroes/HeroModelAnimator");
    eng::Animator& animator = *atk.mainModel->GetComponent<eng::Animator>();
    ASSERT_EQ(atk.animator.get(), &animator);
    EXPECT_TRUE(Status(atk).useMecanim);
    Frames(2);
    // Set beforehand so that finding it false below proves the attack cleared it.
    animator.SetBool("jump", true);
    atk.TriggerAttack();
    EXPECT_EQ(animator.currentStateName(0), "attack1");
    EXPECT_FALSE(animator.GetBool("jump"));
    // Adds the second and third swings. Each pass first lets the running swing finish, then
    // presses soon enough after nextFire to stay in the same combo.
    for (int i = 0; i < 2; ++i) {
        while (atk.isCasting) world().Step(kDt);
        Until(atk.nextFire + 0.05f);
        atk.TriggerAttack();
    }
    while (!atk.atkDelay) world().Step(kDt);
    // Counting starts only once the lock is on, so the result is the length of the lock without
    // the swing before it.
    int frames = 0;
    while (atk.atkDelay) {
        world().Step(kDt);
        ++frames;
    }
    // The base layer's clip count, 1, stands where the clip-animated hero uses a length in
    // seconds: 1 - 0.3 gives 0.7 s, or 42 frames, instead of attack3's 0.6 s.
    EXPECT_NEAR(frames * kDt, 1 - 0.3f, kFrameSlop);

    while (atk.isCasting) world().Step(kDt);
    Until(atk.nextFire + 0.05f);
    std::vector<float> bolts;
    // No extra step is added here, unlike the key press in the mana test, because TriggerSkill is
    // called directly and the cast starts in the call.
    const float cast = world().time.time;
    atk.TriggerSkill(0);
    EXPECT_EQ(animator.currentStateName(0), "skill");
    Watch(0.3f, bolts, "Bolt(Clone)");
    ASSERT_EQ(bolts.size(), 1u);
    // By the same count the release comes 1 - 0.9 = 0.1 s after the call, where the clip-animated
    // hero needs 0.3 s.
    EXPECT_NEAR(bolts[0] - cast, 1 - 0.9f, kFrameSlop);
}

TEST_F(AttackTest, TheFlinchPushesTheHeroAlongTheKnockAtSixUnitsPerSecond) {
    AttackTriggerC& atk = Hero();
    Frames(5);
    const Vec3 start = atk.transform().position();
    Status(atk).Flinch({1, 0, 0});
    int frames = 0;
    // The length of the flinch isn't assumed; its frames are counted and the distance is checked
    // against them.
    while (Status(atk).flinch) {
        world().Step(kDt);
        ++frames;
    }
    const Vec3 end = atk.transform().position();
    // Six units per second is 0.1 per frame, so a tolerance of 0.02 would reveal even one frame
    // without movement.
    EXPECT_NEAR(end.x - start.x, 6 * kDt * float(frames), 0.02f);
    EXPECT_NEAR(end.z, start.z, 1e-3f);
}

TEST_F(AttackTest, CreationTagsTheHeroSpawnsItsCameraAndCopiesPowersAndVoice) {
    Spawn(R"({"name": "Old Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
    // The attack point is null but a prefab for it is given, so the controller has to create the
    // point itself.
    AttackTriggerC& atk = Hero(R"(, "MaincamPrefab": "template:heroes/ClickCamera", "attackPoint": null,
        "attackPointPrefab": "template:test/Point", "sound": {"hurtVoice": "audio:voice/hero_hurt"})");
    EXPECT_EQ(atk.gameObject().tag(), "Player");
    EXPECT_EQ(atk.str, 20);
    EXPECT_EQ(atk.matk, 7);
    ASSERT_TRUE(atk.Maincam);
    EXPECT_EQ(atk.Maincam->tag(), "MainCamera");
    ASSERT_TRUE(atk.attackPoint);
    // As a child of the hero the new point moves and turns with it.
    EXPECT_EQ(atk.attackPoint->transform().parent(), &atk.transform());
    EXPECT_TRUE(Status(atk).hurtVoice);
    EXPECT_FALSE(atk.freeze);
    // The old camera's removal is checked after a frame, once the destruction has gone through.
    Frames(1);
    EXPECT_FALSE(world().Find("Old Camera"));
}

TEST_F(AttackTest, WithoutAnyAttackPointTheControllerSaysSoAndStaysFrozen) {
    AttackTriggerC& atk = Hero(R"(, "attackPoint": null)");
    EXPECT_TRUE(world().log.Contains("Please assign Attack Point"));
    EXPECT_TRUE(atk.freeze);
    Frames(2);
    input().KeyDown("j");
    // A working hero would have hit 0.1 s after the press, so half a second with j held is ample.
    Seconds(0.5f);
    EXPECT_EQ(Count("Swing(Clone)"), 0);
}

TEST_F(AttackTest, AnEmptyComboClipIsReportedAndNoSwingIsKept) {
    // Only the first clip is missing. The valid second one must not be used in its place.
    AttackTriggerC& atk = Hero(R"(, "attackCombo": [null, "clip:humanoid/attack2"])");
    Frames(2);
    atk.TriggerAttack();
    EXPECT_TRUE(world().log.Contains("Please assign attack animation in Attack Combo"));
    EXPECT_FALSE(atk.isCasting);
    EXPECT_EQ(atk.conCombo, 0);
    // Outlasts the 0.1 s between the start of a swing and its hit, so a swing object arriving late
    // would be caught.
    Seconds(0.3f);
    EXPECT_EQ(Count("Swing(Clone)"), 0);
}

// ---- the activator --------------------------------------------------------------------------

TEST_F(AttackTest, AMountActivatorIsNotDisplacedAndAnotherObjectsRemovalChangesNothing) {
    AttackTriggerC& atk = Hero();
    eng::GameObject& mount = Spawn(R"({"name": "Horse", "tag": "Mount", "components": [{"type": "TestMessageLog"}]})");
    eng::GameObject& lever = Spawn(R"({"name": "Lever", "components": [{"type": "TestMessageLog"}]})");
    // The mount registers first. The lever's later request must change neither the object nor the
    // message nor the caption.
    atk.GetActivator(&mount, "GetOff", "Get Off");
    atk.GetActivator(&lever, "ActivateTrigger", "Check");
    EXPECT_EQ(atk.actvateObj.get(), &mount);
    EXPECT_EQ(atk.buttonText, "Get Off");
    // Removal names the object that is leaving, and only the one currently held may clear the
    // prompt; the lever never held it.
    atk.RemoveActivator(&lever);
    EXPECT_EQ(atk.actvateObj.get(), &mount);
    EXPECT_EQ(atk.actvateMsg, "GetOff");

    Frames(1);
    eng::InputPlayer(eng::InputSession().PressKey("e")).Run(world());
    // Comparing the whole list also proves that the key press was delivered once, not once per
    // frame.
    EXPECT_EQ(mount.GetComponent<MessageLog>()->heard, std::vector<std::string>{"GetOff"});
    EXPECT_TRUE(lever.GetComponent<MessageLog>()->heard.empty());

    atk.RemoveActivator(&mount);
    EXPECT_FALSE(atk.actvateObj);
    EXPECT_EQ(atk.actvateMsg, "");
    EXPECT_EQ(atk.buttonText, "");
}

TEST_F(AttackTest, ThePromptReadsEAndTheCaptionAndItsButtonInteracts) {
    AttackTriggerC& atk = Hero(R"(, "showButton": true)");
    eng::GameObject& canvas = Spawn(R"({"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}],
        "children": [{"name": "Prompt", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]})");
    atk.canvasElement.activatorText = canvas.transform().GetChild(0).gameObject().GetComponent<eng::Text>();
    eng::GameObject& lever = Spawn(R"({"name": "Lever", "components": [{"type": "TestMessageLog"}]})");
    atk.GetActivator(&lever, "ActivateTrigger", "Check");
    // Read without stepping a frame: GetActivator writes the text itself. The drawn button below
    // does need a frame to appear in the draw list.
    EXPECT_EQ(atk.canvasElement.activatorText->text, "[E] Check");
    Frames(1);
    const eng::DrawRecord* button = world().Get<eng::Interface>().drawList().FindButton("[E] Check");
    ASSERT_NE(button, nullptr);
    eng::InputPlayer(eng::InputSession().Tap(button->ScreenCenter(world().screen))).Run(world());
    EXPECT_EQ(lever.GetComponent<MessageLog>()->heard, std::vector<std::string>{"ActivateTrigger"});

    // The freeze sits on the hero's statistics, not on the controller's own flag, and Activator
    // has to respect it: the lever still has its single message.
    Status(atk).freeze = true;
    atk.Activator();
    EXPECT_EQ(lever.GetComponent<MessageLog>()->heard.size(), 1u);
    Status(atk).freeze = false;

    atk.RemoveActivator(&lever);
    EXPECT_EQ(atk.canvasElement.activatorText->text, "");
    Frames(1);
    EXPECT_EQ(world().Get<eng::Interface>().drawList().FindButton("[E] Check"), nullptr);
}

// ---- facing ---------------------------------------------------------------------------------

TEST_F(AttackTest, LockOnFacesTheNearestEnemyOrNpcInTheSphereTurningOnlyAboutTheVertical) {
    AttackTriggerC& atk = Hero();
    Body("Ally", "Ally", {0.5f, 0, 1.5f});  // nearest, but not a foe
    // Measured along the ground, the ally is about 1.6 away, the enemy behind 2.5, the villager
    // 3.2 and this one 7.2. The two nearest are ruled out by tag and by position, which leaves the
    // villager as the answer.
    Body("Far", "Enemy", {-4, 0, 6});
    eng::GameObject& npc = Body("Villager", "NPC", {2, 1.5f, 2.5f});  // raised: facing stays level
    Body("Behind", "Enemy", {0, 0, -2.5f});                           // outside the sphere in front
    atk.LockOnEnemy();
    EXPECT_EQ(atk.autoLockTarget.target.get(), &npc);
    EXPECT_EQ(atk.autoLockTarget.lockTarget.get(), &npc);
    const Vec3 f = atk.transform().forward();
    EXPECT_NEAR(f.y, 0, 1e-5f);
    EXPECT_NEAR(std::atan2(f.x, f.z), std::atan2(2.0f, 2.5f), 1e-4f);

    world().Destroy(npc);
    Frames(1);
    // The first lock turned the hero towards the villager. Facing +z again puts the search sphere
    // back where the layout above expects it.
    atk.transform().SetRotation(eng::kIdentity);
    atk.LockOnEnemy();
    EXPECT_EQ(atk.autoLockTarget.target->name, "Far");

    world().Destroy(*world().Find("Far"));
    Frames(1);
    atk.LockOnEnemy();
    EXPECT_FALSE(atk.autoLockTarget.lockTarget);  // cleared by the search
    EXPECT_FALSE(atk.autoLockTarget.target);      // its object is gone
}

TEST_F(AttackTest, TheHoldToLockComponentCountsOnlyEnemiesAndLeavesAProbeMarker) {
    eng::GameObject& hero =
        Spawn(R"({"name": "Hero", "components": [{"type": "AutoLockonC", "fields": {"test": "template:test/Bolt"}}]})");
    auto& lock = *hero.GetComponent<game::AutoLockonC>();
    // Nearer than the slime and straight ahead, so only its tag can keep it from being chosen.
    Body("Villager", "NPC", {0, 0, 3});
    eng::GameObject& slime = Body("Slime", "Enemy", {6, 0, 8});
    Frames(1);
    input().KeyDown("left alt");  // "Fire2"
    Frames(2);
    EXPECT_TRUE(lock.lockon);
    EXPECT_EQ(lock.target.get(), &slime);
    // The slime lies along (6, 8), which normalises to (0.6, 0.8), so a hero facing it has a
    // forward x of 0.6.
    EXPECT_GT(hero.transform().forward().x, 0.5f);
    EXPECT_GE(Count("Bolt(Clone)"), 1);
    const Vec3 marker = world().FindObjectsOfType<game::BulletStatusC>()[0]->transform().position();
    EXPECT_NEAR(marker.z, 5, 1e-4f);  // the sphere's centre, 5 in front of where the hero faced

    world().Destroy(slime);
    Frames(2);
    EXPECT_FALSE(lock.target);
    EXPECT_FALSE(lock.lockon);  // the button is still held, but there is nothing to hold on to
    input().KeyUp("left alt");
    Frames(2);
    EXPECT_FALSE(lock.lockon);
}

}  // namespace

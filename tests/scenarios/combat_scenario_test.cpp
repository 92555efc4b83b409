// A hero shoots the shipped arrow template at the shipped training dummy in a small
// scene with real colliders: hit points fall by the rolled damage, the dummy flinches
// and rocks back in its hurt clip, a pop-up shows the number, the hero's enemy bar
// follows, and enough arrows turn the dummy into its corpse.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/core/world.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "game/combat/bullet_status.h"
#include "game/combat/damage_popup.h"
#include "game/combat/enemy_health.h"
#include "game/combat/status.h"
#include "tests/support/fixture.h"

namespace {

// The arrow's path lies along z: the hero stands at 0, the dummy at 10, and the wall's near face
// at 16 - 0.3 = 15.7. The wall box spans heights 0 to 2.5, so an arrow flying at 1.2 meets it.
constexpr const char* kYard = R"({
  "objects": [
    { "name": "Main Camera", "tag": "MainCamera", "transform": { "position": [0, 4, -6], "rotation": [15, 0, 0] },
      "components": [ { "type": "Camera" } ] },
    { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
      "components": [ { "type": "BoxCollider", "fields": { "size": [40, 1, 40] } } ] },
    { "name": "Hero", "tag": "Player", "transform": { "position": [0, 0, 0] },
      "components": [
        { "type": "StatusC", "fields": { "characterName": "Hero", "atk": 20 } },
        { "type": "CharacterController", "fields": { "center": [0, 0.9, 0], "height": 1.8, "radius": 0.4 } },
        { "type": "ShowEnemyHealthC" } ],
      "children": [ { "template": "models/hero", "name": "Model" } ] },
    { "template": "combat/TrainingDummy", "name": "Dummy", "transform": { "position": [0, 0, 10] } },
    { "name": "Back Wall", "tag": "Wall", "transform": { "position": [0, 0, 16] },
      "components": [ { "type": "BoxCollider", "fields": { "center": [0, 1.25, 0], "size": [4, 2.5, 0.6] } } ],
      "children": [ { "template": "models/wall", "name": "Stones" } ] }
  ]
})";

class CombatScenario : public test::WorldTest {
protected:
    // Looks the hero up by name on each call. Its characterName repeats the object's name, so the
    // lookup still works once StatusC has named the object.
    eng::GameObject& hero() { return *world().Find("Hero"); }

    // What the hero's bow does: spawn the arrow in front of the hero and stamp it.
    game::BulletStatusC& Shoot() {
        eng::TemplateRef arrow = world().templates().TryGet("combat/Arrow");
        // The offset is in world axes, which fits because the hero is not turned in this scene. It
        // starts the arrow at z 0.8, outside the 0.4 radius of the hero's own controller.
        eng::Vec3 from = hero().transform().position() + eng::Vec3(0, 1.2f, 0.8f);
        eng::GameObject* shot = world().Instantiate(arrow, from, hero().transform().rotation());
        auto& payload = *shot->GetComponent<game::BulletStatusC>();
        auto& stat = *hero().GetComponent<game::StatusC>();
        // Must run before addAtk and addMatk are read for the stamp below.
        stat.CalculateStatus();
        payload.Setting(stat.addAtk, stat.addMatk, "Player", &hero());
        return payload;
    }
};

TEST_F(CombatScenario, ArrowsFlinchThePlayersTargetAndFinallyLeaveItsCorpse) {
    ASSERT_TRUE(LoadSceneJson("CombatYard", kYard));
    // The dummy is placed as "Dummy", and the lookup by its new name works only after a frame has
    // run.
    Frames(1);
    eng::GameObject* dummy = world().Find("Training Dummy");
    ASSERT_NE(dummy, nullptr) << "named by its StatusC on the first frame";
    // The test kills the dummy, so this reference tells whether it still exists. The plain pointer
    // and the status and anim references must not be used after that.
    eng::Ref<eng::GameObject> dummyRef = dummy;
    auto& status = *dummy->GetComponent<game::StatusC>();
    auto& anim = *dummy->GetComponent<eng::Animation>();
    eng::Transform* body = dummy->transform().Find("Body");
    ASSERT_NE(body, nullptr);
    const int def = status.def;

    // First arrow: 30 m/s over about 9 m.
    game::BulletStatusC& first = Shoot();
    // Copied before any frame runs, so nothing below has to read the arrow after its hit.
    const int rolled = first.totalDamage;
    int health = status.health;
    bool flinched = false, rocked = false;
    // Stops on the very frame the health drops, so the flinch and the clip are read at the moment
    // of the hit. From z 0.8 the arrow needs about 9.2 / 30 = 0.31 s; the cap of 30 frames keeps a
    // miss from looping forever.
    for (int i = 0; i < 30 && status.health == health; ++i) Frames(1);
    ASSERT_LT(status.health, health) << "the arrow reached the dummy";
    EXPECT_EQ(health - status.health, rolled - def);
    flinched = status.flinch;
    EXPECT_TRUE(anim.IsPlaying("combat/dummy/hurt"));
    // The clip needs a few frames to move the body away from its rest rotation before the angle is
    // measured.
    Frames(3);
    rocked = eng::Angle(body->localRotation(), eng::kIdentity) > 5;
    EXPECT_TRUE(flinched);
    EXPECT_TRUE(rocked) << "the hurt clip tips the body back";
    EXPECT_GT(status.knock.z, 0) << "knocked away from the hero";
    // The knock is a direction of length 1, not a distance.
    EXPECT_NEAR(glm::length(status.knock), 1, 1e-4f);

    auto* popup = world().FindObjectOfType<game::DamagePopupC>();
    ASSERT_NE(popup, nullptr);
    // The number shown is the health actually lost, after defence, not the rolled damage.
    EXPECT_EQ(popup->damage, std::to_string(rolled - def));
    EXPECT_NE(world().Get<eng::Interface>().drawList().Find(eng::DrawKind::Label, popup->damage), nullptr);
    auto& bar = *hero().GetComponent<game::ShowEnemyHealthC>();
    EXPECT_TRUE(bar.show);
    EXPECT_EQ(bar.enemyName, "Training Dummy");
    EXPECT_EQ(bar.hp, status.health);

    Seconds(0.5f);
    EXPECT_FALSE(status.flinch);

    // More arrows until it falls.
    for (int shot = 0; shot < 10 && dummyRef; ++shot) {
        Shoot();
        // Half a second outlasts the flight of about 0.31 s, so the loop condition sees the result
        // of this arrow before the next is shot.
        Seconds(0.5f);
    }
    ASSERT_FALSE(dummyRef) << "destroyed after enough hits";
    eng::GameObject* corpse = world().Find("DummyCorpse(Clone)");
    ASSERT_NE(corpse, nullptr);
    EXPECT_NEAR(corpse->transform().position().z, 10, 1e-3f);
    EXPECT_EQ(bar.hp, 0) << "the enemy bar empties with its monster gone";
    EXPECT_FALSE(world().log.Contains("This Object didn't assign the Death Body"));
}

TEST_F(CombatScenario, AnArrowStopsAtTheWallBehindAnEmptyYard) {
    ASSERT_TRUE(LoadSceneJson("CombatYard", kYard));
    Frames(1);
    // With the dummy gone, nothing but the wall stands in the arrow's way.
    world().Destroy(*world().Find("Training Dummy"));
    Frames(1);
    eng::Ref<eng::GameObject> arrow = &Shoot().gameObject();
    Seconds(0.45f);  // 13.5 m: just short of the wall at 16 m
    ASSERT_TRUE(arrow);
    // After 0.45 s the arrow is at about z 0.8 + 13.5 = 14.3, short of the face at 15.7. Another
    // 4.5 m would carry it to 18.8, so it must have met the wall by now.
    Seconds(0.15f);
    EXPECT_FALSE(arrow) << "the wall ends it before its 2 s lifetime";
}

}  // namespace

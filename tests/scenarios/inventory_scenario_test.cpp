// The inventory in the base camp, played through the keys and the pointer: the hero
// kills slimes until one leaves a drop, walks over it and takes it, opens the inventory
// with "i", drinks a potion, equips a spear and a costume from the panel, and the next
// swing throws the spear's thrust.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/clip.h"
#include "engine/core/world.h"
#include "engine/input/session.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/widgets.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/core/hero.h"
#include "game/items/inventory.h"
#include "game/world/interface_set.h"
#include "tests/support/builders.h"
#include "tests/scenarios/key_player.h"
#include "tests/support/fixture.h"

namespace {

using eng::Vec3;

class InventoryScenario : public scenario::SceneTest {
protected:
    void SetUp() override {
        Open("BaseCamp");
    }
    game::InventoryC& inv() { return *hero->GetComponent<game::InventoryC>(); }
    game::StatusC& status() { return *hero->GetComponent<game::StatusC>(); }
    int BagTotal() {
        int total = 0;
        for (int q : inv().itemQuantity) total += q;
        return total;
    }
    // Holds "j" until the monster is gone (at most `seconds`).
    void FightUntilDead(eng::Ref<eng::GameObject> monster, float seconds) {
        eng::InputPlayer(eng::InputSession().KeyDown("j").Frame()).Run(world());
        for (float t = 0; t < seconds && monster; t += dt) Frames(1);
        eng::InputPlayer(eng::InputSession().KeyUp("j").Frame()).Run(world());
    }
    // Walks the hero's mover to `target` on the ground.
    void WalkTo(Vec3 target) {
        auto* mover = hero->GetComponent<eng::CharacterController>();
        for (int f = 0; f < 240; ++f) {
            Vec3 d = target - hero->transform().position();
            d.y = 0;
            if (glm::length(d) < 0.1f) break;
            mover->Move(glm::normalize(d) * std::min(0.08f, glm::length(d)) + Vec3(0, -0.05f, 0));
            Frames(1);
        }
        Frames(2);
    }
    eng::GameObject* Drop() {
        for (eng::GameObject* o : world().objects())
            if (!o->destroying() && (o->name == "Coin(Clone)" || o->name == "Potion(Clone)")) return o;
        return nullptr;
    }
    // Clicks the centre of a retained widget of the interface.
    void ClickWidget(const eng::Ref<eng::GameObject>& ui, const std::string& path) {
        eng::Transform* t = ui ? ui->transform().Find(path) : nullptr;
        eng::GameObject* w = t ? &t->gameObject() : nullptr;
        ASSERT_NE(w, nullptr) << path;
        eng::Rect r = w->GetComponent<eng::RectTransform>()->screenRect();
        eng::InputPlayer(eng::InputSession().Click({r.x + r.width / 2, r.y + r.height / 2}).Frame()).Run(world());
    }
    std::string Shown() {
        if (inv().nude->activeSelf()) return "nude";
        const eng::Ref<eng::GameObject>* c[] = {&inv().c1, &inv().c2, &inv().c3, &inv().c4, &inv().c5,
                                                &inv().c6, &inv().c7, &inv().c8, &inv().c9, &inv().c10};
        for (int k = 0; k < 10; ++k)
            if ((*c[k])->activeSelf()) return "c" + std::to_string(k + 1);
        return "";
    }

};

TEST_F(InventoryScenario, ADropIsPickedUpAPotionDrunkAndASpearAndACostumeChangeTheHero) {
    status().maxHealth = status().health = 5000;  // a long fight is not the subject here
    const int cashBefore = inv().cash;
    const int bagBefore = BagTotal();

    // Slimes come at the hero in the camp until one leaves something behind.
    eng::GameObject* drop = nullptr;
    for (int slime = 0; slime < 12 && !drop; ++slime) {
        Vec3 at = hero->transform().position() + hero->transform().forward() * 2.5f;
        eng::Ref<eng::GameObject> monster = &test::SpawnMonster(world(), "Slime", at);
        FightUntilDead(monster, 20);
        ASSERT_FALSE(monster) << "slime " << slime << " killed";
        Frames(3);
        drop = Drop();
        if (!drop && (inv().cash != cashBefore || BagTotal() != bagBefore)) break;  // taken where it fell
    }
    if (drop) WalkTo(drop->transform().position());
    EXPECT_EQ(Drop(), nullptr) << "the drop is taken";
    EXPECT_TRUE(inv().cash > cashBefore || BagTotal() > bagBefore) << "cash or bag grew";

    // "i" opens the panel paused; a red potion is drunk from the first row.
    auto* set = hero->GetComponent<game::UiMasterC>();
    ASSERT_TRUE(set->ev);
    status().health = 1000;
    eng::InputPlayer(eng::InputSession().PressKey("i")).Run(world());
    ASSERT_TRUE(set->inv->activeSelf());
    EXPECT_EQ(world().time.timeScale, 0);
    ASSERT_EQ(inv().itemSlot[0], 1) << "red potions first";
    const int potions = inv().itemQuantity[0];
    ClickWidget(set->ev, "Inventory/Frame/ItemIcon0");
    EXPECT_EQ(status().health, 1080);
    EXPECT_EQ(inv().itemQuantity[0], potions - 1);

    // A spear bought into the bag, equipped from its row.
    const int atkWithSword = status().addAtk;
    ASSERT_FALSE(inv().AddEquipment(2));
    ASSERT_EQ(inv().equipment[0], 2);
    ClickWidget(set->ev, "Inventory/Frame/EquipIcon0");
    EXPECT_EQ(inv().weaponEquip, 2);
    EXPECT_EQ(inv().equipment[0], 1) << "the sword went back into the bag";
    EXPECT_GT(status().addAtk, atkWithSword);
    auto& attack = *hero->GetComponent<game::AttackTriggerC>();
    EXPECT_EQ(attack.attackCombo[0]->name, "weapons/spear_attack1");
    EXPECT_EQ(attack.whileAttack, game::AttackTriggerC::whileAtk::Immobile);
    Frames(1);
    EXPECT_EQ(inv().weapon[0]->name, "Spear(Clone)");
    EXPECT_EQ(inv().weapon[0]->transform().parent()->gameObject().name, "ArmR");

    // A costume: the body changes.
    EXPECT_EQ(Shown(), "nude");
    ASSERT_FALSE(inv().AddEquipment(14));
    ClickWidget(set->ev, "Inventory/Frame/EquipIcon1");
    EXPECT_EQ(inv().armorEquip, 14);
    EXPECT_EQ(Shown(), "c4");

    // Closed with "i"; the next swing throws the spear's thrust.
    eng::InputPlayer(eng::InputSession().PressKey("i")).Run(world());
    EXPECT_FALSE(set->inv->activeSelf());
    EXPECT_EQ(world().time.timeScale, 1);
    bool thrust = false;
    eng::InputPlayer(eng::InputSession().KeyDown("j").Frame()).Run(world());
    for (int f = 0; f < 60 && !thrust; ++f) {
        Frames(1);
        for (eng::GameObject* o : world().objects()) thrust = thrust || o->name == "HeroSpearThrust(Clone)";
    }
    eng::InputPlayer(eng::InputSession().KeyUp("j").Frame()).Run(world());
    EXPECT_TRUE(thrust);
}

}  // namespace

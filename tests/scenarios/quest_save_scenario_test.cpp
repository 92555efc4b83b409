// A kill quest in the base camp, then a save and a load: the hero is given "Slime Cull"
// (the test calls AddQuest, as a giver will), kills five slimes (each corpse carries the
// counter that counts one), sees the count in the quest panel ("q"), hands
// the quest in (the test calls what a giver's hand-in calls: the reward, then Clear),
// and saves in slot 2 through the pause menu. A fresh world then loads slot 2 as the
// title screen asks it to, and every saved field is back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/input/session.h"
#include "engine/platform/advert.h"
#include "engine/platform/prefs.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/interface.h"
#include "engine/ui/widgets.h"
#include "game/flow/save_load.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "game/quests/quest_data.h"
#include "game/quests/quest_stat.h"
#include "game/world/interface_set.h"
#include "tests/scenarios/basecamp_player.h"
#include "tests/support/fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSlimeCull = 1;  // content/templates/quests: kill 5 slimes; 60 cash, 80 experience, a red potion
constexpr int kRedPotion = 1;  // content/templates/items

const eng::DrawRecord* Drawn(eng::World& world, std::string_view caption, bool byStyle = false) {
    for (const eng::DrawRecord* r : world.Get<eng::Interface>().drawList().records())
        if ((byStyle ? r->styleName : r->caption) == caption) return r;
    return nullptr;
}
void Press(eng::World& world, std::string_view key) { eng::InputPlayer(eng::InputSession().PressKey(key)).Run(world); }
void Click(eng::World& world, const eng::DrawRecord* r) {
    ASSERT_NE(r, nullptr);
    eng::InputPlayer(eng::InputSession().Click(r->ScreenCenter(world.screen)).Frame()).Run(world);
}

// What a save holds of the hero, to compare after loading.
struct Saved {
    std::string name;
    int id = 0;
    std::vector<int> stats;  // level, attack, defences, experience, maxima, points
    std::vector<int> skills, learned;
    std::vector<int> bag;  // cash, items and quantities, equipment, worn weapon and armour
    std::vector<int> progress, slots, events;
    eng::Vec3 position;
    bool operator==(const Saved&) const = default;
};
Saved Snapshot(eng::GameObject& hero) {
    Saved s;
    auto& status = *hero.GetComponent<game::StatusC>();
    s.name = status.characterName;
    s.id = status.playerID;
    s.stats = {status.level, status.atk, status.def, status.matk, status.mdef, status.exp, status.maxExp,
               status.maxHealth, status.maxMana, status.statusPoint, status.skillPoint};
    auto& skills = *hero.GetComponent<game::SkillWindowC>();
    s.skills.assign(skills.skill.begin(), skills.skill.end());
    s.learned = skills.skillListSlot;
    auto& inv = *hero.GetComponent<game::InventoryC>();
    s.bag = {inv.cash, inv.weaponEquip, inv.armorEquip};
    s.bag.insert(s.bag.end(), inv.itemSlot.begin(), inv.itemSlot.end());
    s.bag.insert(s.bag.end(), inv.itemQuantity.begin(), inv.itemQuantity.end());
    s.bag.insert(s.bag.end(), inv.equipment.begin(), inv.equipment.end());
    s.progress = game::QuestStatC::questProgress;
    s.slots = hero.GetComponent<game::QuestStatC>()->questSlot;
    s.events = game::QuestStatC::eventId;
    s.position = hero.transform().position();
    return s;
}

TEST(QuestSaveScenario, AKillQuestIsCountedClearedPaidOnceSavedInSlotTwoAndLoadedWhole) {
    std::string tmpl = (fs::temp_directory_path() / "quest-save-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const std::string file = (dir / "prefs.db").string();
    Saved before;
    {
        auto owned = test::MakeWorld(1, nullptr, file);
        eng::World& world = *owned;
        world.Get<eng::PrefStore>().SetInt("SaveSlot", 2);
        ASSERT_TRUE(world.LoadScene("BaseCamp"));
        scenario::CampPlayer player(world);
        player.Step();
        eng::GameObject& hero = *player.hero();
        auto& quests = *hero.GetComponent<game::QuestStatC>();
        auto& db = *quests.Database();
        ASSERT_EQ(db.Find(kSlimeCull)->questName, "Slime Cull");
        ASSERT_FALSE(quests.AddQuest(kSlimeCull));
        game::QuestStatC::SetEventValue(1, 1, int(game::MathCon::Equal));

        int counted = 0;
        for (int frame = 0; frame < 4 * 60 * 60 && counted < 5; ++frame) {
            player.Step();
            counted = player.kills[0];  // each slime's corpse counts itself
            ASSERT_FALSE(player.status()->dead) << "the hero died at " << world.time.time << " s";
        }
        ASSERT_EQ(counted, 5) << "five slimes in four minutes";
        EXPECT_EQ(quests.CheckQuestProgress(kSlimeCull), 5);

        for (int i = 0; i < 30; ++i) player.Step();  // let go of the keys; the camp quietens
        eng::InputPlayer(eng::InputSession().Frame()).Run(world);
        Press(world, "q");  // the interface set opens its quest panel
        eng::GameObject* panel = hero.GetComponent<game::UiMasterC>()->qu.get();
        ASSERT_TRUE(panel && panel->activeSelf());
        EXPECT_EQ(world.time.timeScale, 0);
        auto text = [&](const char* path) { return panel->transform().Find(path)->gameObject().GetComponent<eng::Text>()->text; };
        EXPECT_EQ(text("Frame/Row0/Title"), "Slime Cull");
        EXPECT_EQ(text("Frame/Row0/Task"), db.Find(kSlimeCull)->description + " (5 / 5)");
        Press(world, "q");
        ASSERT_FALSE(panel->activeSelf());
        EXPECT_EQ(world.time.timeScale, 1);

        auto& status = *hero.GetComponent<game::StatusC>();
        auto& bag = *hero.GetComponent<game::InventoryC>();
        const int level = status.level, exp = status.exp, cash = bag.cash;
        const int potions = bag.itemQuantity[size_t(bag.FindItemSlot(kRedPotion))];
        db.QuestClear(kSlimeCull, &hero);
        quests.Clear(kSlimeCull);
        EXPECT_TRUE(status.level > level || status.exp - exp == 80) << "the quest pays 80 experience";
        EXPECT_EQ(bag.cash, cash + 60);
        EXPECT_EQ(bag.itemQuantity[size_t(bag.FindItemSlot(kRedPotion))], potions + 1) << "and a red potion";
        EXPECT_EQ(game::QuestStatC::questProgress[kSlimeCull], 15);
        EXPECT_FALSE(quests.CheckQuestSlot(kSlimeCull));
        EXPECT_FALSE(quests.AddQuest(kSlimeCull)) << "a cleared quest is not taken again, so not paid again";
        EXPECT_FALSE(quests.CheckQuestSlot(kSlimeCull));
        EXPECT_EQ(bag.cash, cash + 60);
        ASSERT_FALSE(quests.AddQuest(3));

        Press(world, "escape");
        auto* store = hero.GetComponent<game::SaveLoad>();
        ASSERT_TRUE(store->menu);
        world.Get<eng::AdvertService>().Close();
        eng::InputPlayer(eng::InputSession().Frame()).Run(world);
        Click(world, Drawn(world, "Save Game", true));
        EXPECT_FALSE(store->menu);
        EXPECT_EQ(world.Get<eng::PrefStore>().GetInt("PreviousSave2"), 10);
        before = Snapshot(hero);
    }
    {
        auto owned = test::MakeWorld(8, nullptr, file);
        eng::World& world = *owned;
        auto& prefs = world.Get<eng::PrefStore>();
        ASSERT_EQ(prefs.GetInt("PreviousSave2"), 10) << "the save reached the file";
        prefs.SetInt("SaveSlot", 2);  // as the title screen leaves them
        prefs.SetInt("Loadgame", 10);
        ASSERT_TRUE(world.LoadScene("BaseCamp"));
        // Where the load set the hero down, before anything near (a monster coming back at
        // its spawn point) can shove it.
        world.Step(1.0f / 60);
        ASSERT_NE(world.FindWithTag("Player"), nullptr);
        const eng::Vec3 setDown = world.FindWithTag("Player")->transform().position();
        for (int i = 0; i < 2; ++i) world.Step(1.0f / 60);
        eng::GameObject* hero = world.FindWithTag("Player");
        ASSERT_NE(hero, nullptr);
        Saved after = Snapshot(*hero);
        after.position = setDown;
        after.position.y -= 0.5f;  // the load sets the hero down a little above where it stood
        EXPECT_EQ(after.name, before.name);
        EXPECT_EQ(after.id, before.id);
        EXPECT_EQ(after.stats, before.stats);
        EXPECT_GT(after.stats[0], 1) << "the quest and the kills levelled the hero";
        EXPECT_EQ(after.skills, before.skills);
        EXPECT_EQ(after.learned, before.learned);
        EXPECT_EQ(after.bag, before.bag);
        EXPECT_EQ(after.progress, before.progress);
        EXPECT_EQ(after.slots, before.slots);
        EXPECT_EQ(after.events, before.events);
        EXPECT_NEAR(after.position.x, before.position.x, 1e-3);
        EXPECT_NEAR(after.position.z, before.position.z, 1e-3);
        EXPECT_EQ(prefs.GetInt("Loadgame"), 0);
        std::string complaints;
        for (const eng::Log::Line& line : world.log.lines())
            if (line.level != eng::LogLevel::Info) complaints += line.text + "\n";
        EXPECT_EQ(complaints, "") << "the load is clean";
        EXPECT_EQ(world.FindGameObjectsWithTag("MainCamera").size(), 1u) << "one camera after the reload";
    }
    fs::remove_all(dir);
}

}  // namespace

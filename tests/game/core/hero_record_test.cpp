// The hero record through a real PrefStore file: every row in both key forms, the
// read purposes, refused slots, and a save killed mid-write.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/engine.h"
#include "engine/platform/prefs.h"
#include "game/combat/attack_trigger.h"
#include "game/combat/status.h"
#include "game/core/hero_record.h"
#include "game/items/skill_data.h"
#include "game/items/skill_window.h"
#include "game/register.h"
#include "tests/support/builders.h"
#include "tests/support/fixture.h"

namespace {

using game::HeroRecord;
using game::RecordForm;
using game::RecordPurpose;

// Runs the hero record against a real store file, so the checks cover what reaches the disk. The
// fixture gives a test its own directory, and a second OpenWorld closes the first world and reads
// the same file again. The round trip tests fill a hero with distinct numbers, write it under a
// slot or the Temp form, and compare raw keys and a hero read back. The last test forks a child
// that saves in a loop, kills it, and inspects the file it left.
class HeroRecordTest : public ::testing::Test {
protected:
    HeroRecordTest() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory. The path is stored once, so a forked child, whose own process id
        // differs, still gets the parent's file from File().
        dir_ = std::filesystem::temp_directory_path() /
               ("hero_record_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~HeroRecordTest() override {
        // The world holds the open store, and members outlive the destructor body, so it has to be
        // closed here before its file is removed.
        world_.reset();
        std::filesystem::remove_all(dir_);
    }
    std::string File() const { return (dir_ / "prefs.db").string(); }

    // A world on the store file (the previous one is closed first, committing it).
    eng::World& OpenWorld() {
        world_.reset();
        world_ = std::make_unique<eng::World>(eng::WorldOptions{test::ContentFiles(), 1});
        world_->log.echoLevel = eng::LogLevel::Error;
        eng::EngineOptions options;
        options.prefsPath = File();
        eng::InstallEngine(*world_, options);
        game::Register(*world_);
        return *world_;
    }
    // Spawns into whichever world is open now, so OpenWorld has to come first. The skill window is
    // added because Fill and W dereference that component without a check.
    eng::GameObject& Hero() {
        return test::SpawnCharacter(*world_,
                                    {.name = "Hero", .tag = "Player", .components = R"({"type": "SkillWindowC"})"});
    }
    // Distinct values in every row, from `base`.
    static void Fill(eng::GameObject& h, int base) {
        auto& s = *h.GetComponent<game::StatusC>();
        s.characterName = "Eliza" + std::to_string(base);
        // Counts up before each store, so base 100 gives playerID 101, level 102, maxHealth 109,
        // health 110, maxMana 111 and skillPoint 113, then skill 114 to 116 and the skill list
        // from 117 on. Two rows swapped by mistake therefore show up as different numbers.
        int v = base;
        for (int* f : {&s.playerID, &s.level, &s.atk, &s.def, &s.matk, &s.mdef, &s.exp, &s.maxExp, &s.maxHealth,
                       &s.health, &s.maxMana, &s.statusPoint, &s.skillPoint})
            *f = ++v;
        s.mana = 1;
        auto& w = *h.GetComponent<game::SkillWindowC>();
        for (int& k : w.skill) k = ++v;
        for (int& k : w.skillListSlot) k = ++v;
    }
    static game::StatusC& S(eng::GameObject& h) { return *h.GetComponent<game::StatusC>(); }
    static game::SkillWindowC& W(eng::GameObject& h) { return *h.GetComponent<game::SkillWindowC>(); }

    std::filesystem::path dir_;
    std::unique_ptr<eng::World> world_;
};

TEST_F(HeroRecordTest, EveryRowRoundTripsInTheSlotFormThroughTheFile) {
    eng::World& a = OpenWorld();
    eng::GameObject& saved = Hero();
    Fill(saved, 100);
    ASSERT_TRUE(HeroRecord::Of(a).Write(a, saved, RecordForm::Slot(3)));
    // Copied by value, because the next OpenWorld destroys this world and the hero with it.
    const std::string name = S(saved).characterName;
    const auto skills = W(saved).skill;
    const auto list = W(saved).skillListSlot;
    const int hp = S(saved).health;

    eng::World& b = OpenWorld();
    auto& store = b.Get<eng::PrefStore>();
    EXPECT_EQ(store.GetString("Name3"), name);
    EXPECT_EQ(store.GetInt("ID3"), 101);
    EXPECT_EQ(store.GetInt("PlayerHP3"), hp);
    // An array key is the row name, the index and then the slot: Skill, 2 and 3 give Skill23, and
    // SkillList, 14 and 3 give SkillList143.
    EXPECT_EQ(store.GetInt("Skill23"), skills[2]);
    EXPECT_EQ(store.GetInt("SkillList143"), list[14]);
    EXPECT_FALSE(store.HasKey("TempPlayerLevel")) << "the slot form writes no Temp key";

    eng::GameObject& loaded = Hero();
    ASSERT_TRUE(HeroRecord::Of(b).Read(b, loaded, RecordForm::Slot(3), RecordPurpose::MenuLoad));
    // The skill window has no database here, so the numbers are not checked against one.
    eng::GameObject& expected = Hero();
    Fill(expected, 100);
    auto& l = S(loaded);
    auto& e = S(expected);
    EXPECT_EQ(l.characterName, e.characterName);
    // Health is 110 against a maxHealth of 109 here, so equality also shows that a menu load does
    // not clamp the saved value. Mana is left out, since loading sets it from maxMana and not from
    // the saved hero's 1.
    EXPECT_EQ(std::tie(l.playerID, l.level, l.atk, l.def, l.matk, l.mdef, l.exp, l.maxExp, l.maxHealth, l.health,
                       l.maxMana, l.statusPoint, l.skillPoint),
              std::tie(e.playerID, e.level, e.atk, e.def, e.matk, e.mdef, e.exp, e.maxExp, e.maxHealth, e.health,
                       e.maxMana, e.statusPoint, e.skillPoint));
    EXPECT_EQ(l.mana, l.maxMana) << "loading fills mana";
    EXPECT_EQ(W(loaded).skill, skills);
    EXPECT_EQ(W(loaded).skillListSlot, list);
}

TEST_F(HeroRecordTest, TheTempFormRoundTripsItsRowsAndLeavesSlotOnlyRowsOut) {
    eng::World& a = OpenWorld();
    eng::GameObject& saved = Hero();
    Fill(saved, 200);
    ASSERT_TRUE(HeroRecord::Of(a).Write(a, saved, RecordForm::Temp()));

    eng::World& b = OpenWorld();
    auto& store = b.Get<eng::PrefStore>();
    // The current hit points have no Temp row. The two keys ending in 0 would appear if the Temp
    // form were treated as slot 0.
    for (const char* key : {"TempPlayerHP", "Name0", "PlayerLevel0"})
        EXPECT_FALSE(store.HasKey(key)) << key;
    // The retry brings back the same hero: name and character number are in the snapshot.
    EXPECT_EQ(store.GetString("TempName"), "Eliza200");
    EXPECT_EQ(store.GetInt("TempID"), 201);
    EXPECT_EQ(store.GetInt("TempPlayerLevel"), 202);
    eng::GameObject& expected = Hero();
    Fill(expected, 200);
    EXPECT_EQ(store.GetInt("TempSkill0"), W(expected).skill[0]);
    EXPECT_EQ(store.GetInt("TempSkillList14"), W(expected).skillListSlot[14]);

    eng::GameObject& loaded = Hero();
    ASSERT_TRUE(HeroRecord::Of(b).Read(b, loaded, RecordForm::Temp(), RecordPurpose::Retry));
    auto& l = S(loaded);
    auto& e = S(expected);
    EXPECT_EQ(l.characterName, "Eliza200");
    EXPECT_EQ(l.playerID, 201);
    // Health is missing from this comparison because Fill gave the expected hero 210, while a
    // retry sets the loaded one to its maxHealth, 209.
    EXPECT_EQ(std::tie(l.level, l.atk, l.def, l.matk, l.mdef, l.exp, l.maxExp, l.maxHealth, l.maxMana,
                       l.statusPoint, l.skillPoint),
              std::tie(e.level, e.atk, e.def, e.matk, e.mdef, e.exp, e.maxExp, e.maxHealth, e.maxMana,
                       e.statusPoint, e.skillPoint));
    EXPECT_EQ(l.health, l.maxHealth) << "a retry starts with full hit points";
    EXPECT_EQ(W(loaded).skill, W(expected).skill);
    EXPECT_EQ(W(loaded).skillListSlot, W(expected).skillListSlot);
}

TEST_F(HeroRecordTest, ATitleLoadRestoresFullHitPointsAndAMenuLoadTheSavedOnes) {
    eng::World& w = OpenWorld();
    eng::GameObject& h = Hero();
    S(h).maxHealth = 300;
    S(h).health = 120;
    HeroRecord::Of(w).Write(w, h, RecordForm::Slot(2));
    S(h).health = 5;
    HeroRecord::Of(w).Read(w, h, RecordForm::Slot(2), RecordPurpose::TitleLoad);
    EXPECT_EQ(S(h).health, 300);
    HeroRecord::Of(w).Read(w, h, RecordForm::Slot(2), RecordPurpose::MenuLoad);
    EXPECT_EQ(S(h).health, 120);
}

TEST_F(HeroRecordTest, FloatRowsAndArraysWithALengthKeyRoundTrip) {
    eng::World& w = OpenWorld();
    auto& record = HeroRecord::Of(w);
    float x = 1.5f;
    std::vector<int> quests{4, 5, 6};
    record.Float("PlayerX", game::RecordForms::Slot,
                 {[&](eng::GameObject&) { return std::optional<float>(x); },
                  [&](eng::GameObject&, const float& v, RecordPurpose) { x = v; }});
    // The four callbacks give the length, read an element, set an element and resize. The last
    // argument names the key holding the length, which takes the same prefix or slot digit as the
    // other keys: QuestSize3 and TempQuestSize.
    record.IntArray("Questp", game::RecordForms::Both,
                    {[&](eng::GameObject&) { return std::optional<size_t>(quests.size()); },
                     [&](eng::GameObject&, size_t i) { return quests[i]; },
                     [&](eng::GameObject&, size_t i, int v) { quests[i] = v; },
                     [&](eng::GameObject&, size_t n) { quests.resize(n); }},
                    "QuestSize");
    int hooks = 0;
    record.AfterRead([&](eng::GameObject&, RecordPurpose) { ++hooks; });
    eng::GameObject& h = Hero();
    record.Write(w, h, RecordForm::Slot(3));
    record.Write(w, h, RecordForm::Temp());
    auto& store = w.Get<eng::PrefStore>();
    EXPECT_EQ(store.GetFloat("PlayerX3"), 1.5f);
    EXPECT_EQ(store.GetInt("QuestSize3"), 3);
    EXPECT_EQ(store.GetInt("Questp23"), 6);
    EXPECT_EQ(store.GetInt("TempQuestSize"), 3);
    EXPECT_EQ(store.GetInt("TempQuestp2"), 6);
    EXPECT_FALSE(store.HasKey("TempPlayerX"));

    x = 0;
    // Shorter than the stored three elements, so the read has to resize before it sets index 1 and
    // 2; the setter itself indexes without a check.
    quests = {9};
    record.Read(w, h, RecordForm::Slot(3), RecordPurpose::TitleLoad);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(quests, (std::vector<int>{4, 5, 6})) << "the stored length sizes the array";
    EXPECT_EQ(hooks, 1);
    // The resize callback takes a size_t, in which an unchecked -4 would turn into an enormous
    // length. A negative stored length has to end as an empty array.
    store.SetInt("TempQuestSize", -4);  // damaged data
    record.Read(w, h, RecordForm::Temp(), RecordPurpose::Retry);
    EXPECT_TRUE(quests.empty());
}

TEST_F(HeroRecordTest, TheShippedHeroComesBackFromItsSaveWithItsSkillsAssigned) {
    eng::World& a = OpenWorld();
    eng::GameObject& saved = test::SpawnHero(a);
    S(saved).level = 6;
    W(saved).skill = {10, 0, 8};
    HeroRecord::Of(a).Write(a, saved, RecordForm::Slot(0));

    eng::World& b = OpenWorld();
    eng::GameObject& loaded = test::SpawnHero(b, test::HeroKind::Click);
    ASSERT_TRUE(HeroRecord::Of(b).Read(b, loaded, RecordForm::Slot(0), RecordPurpose::TitleLoad));
    EXPECT_EQ(S(loaded).level, 6);
    EXPECT_EQ(W(loaded).skill, (std::array<int, 3>{10, 0, 8}));
    // The after-read hook assigned the shortcuts: slot 2 carries skill 8's record.
    auto& attack = *loaded.GetComponent<game::AttackTriggerC>();
    EXPECT_TRUE(attack.skill[2].skillPrefab);
    EXPECT_FALSE(attack.skill[1].skillPrefab);
}

TEST_F(HeroRecordTest, SlotsOutsideZeroToNineAreRefused) {
    eng::World& w = OpenWorld();
    eng::GameObject& h = Hero();
    Fill(h, 1);
    // -1 and 10 are the values just outside the range. With two slot digits keys would collide:
    // list index 1 in slot 10 would be SkillList110, the same key as index 11 in slot 0.
    for (int slot : {-1, 10, 42}) {
        const size_t before = w.Get<eng::PrefStore>().keyCount();
        EXPECT_FALSE(HeroRecord::Of(w).Write(w, h, RecordForm::Slot(slot))) << slot;
        EXPECT_EQ(w.Get<eng::PrefStore>().keyCount(), before) << slot;
        EXPECT_FALSE(HeroRecord::Of(w).Read(w, h, RecordForm::Slot(slot), RecordPurpose::MenuLoad)) << slot;
    }
    EXPECT_EQ(S(h).level, 3) << "a refused read changes nothing";
}

TEST_F(HeroRecordTest, UnknownSkillNumbersReadBackAsNone) {
    eng::World& w = OpenWorld();
    eng::GameObject& db = w.CreateObject("Db");
    db.AddComponent<game::SkillDataC>();  // records 0 to 2
    eng::GameObject& h = Hero();
    // Numbers are checked only when the window has a database; with three records 2 is the last
    // valid number and 99 is unknown.
    W(h).database = &db;
    W(h).skillListSlot[0] = 2;
    W(h).skillListSlot[1] = 99;
    HeroRecord::Of(w).Write(w, h, RecordForm::Slot(1));
    HeroRecord::Of(w).Read(w, h, RecordForm::Slot(1), RecordPurpose::MenuLoad);
    EXPECT_EQ(W(h).skillListSlot[0], 2);
    EXPECT_EQ(W(h).skillListSlot[1], 0);
    int lines = 0;
    for (const auto& line : w.log.lines()) lines += line.text.find("Unknown skill id 99") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

// The child writes the record in a loop until it is killed: every save gives every row
// the save's number.
[[noreturn]] void SaveForever(const std::string& path, int writeFd) {
    eng::World w(eng::WorldOptions{test::ContentFiles(), 1});
    w.log.echoLevel = eng::LogLevel::Error;
    eng::EngineOptions options;
    options.prefsPath = path;
    eng::InstallEngine(w, options);
    game::Register(w);
    eng::GameObject& h = test::SpawnCharacter(w, {.name = "Hero", .components = R"({"type": "SkillWindowC"})"});
    auto& skills = *h.GetComponent<game::SkillWindowC>();
    auto& s = *h.GetComponent<game::StatusC>();
    // Something flushing the store in the middle of a save (a row, a log sink) must not
    // commit half of it: a row that flushes, then one more row.
    auto& store = w.Get<eng::PrefStore>();
    auto& record = HeroRecord::Of(w);
    // The empty optional gives this row no value to store, so its only effect is the flush in the
    // middle of Write.
    record.Int("Flush", game::RecordForms::Slot,
               {[&](eng::GameObject&) {
                    store.Flush();
                    return std::optional<int32_t>();
                },
                [](eng::GameObject&, const int32_t&, RecordPurpose) {}});
    // Carries the save number behind the flush. If that flush had committed the rows before it, a
    // kill at that moment would leave Tail3 one save behind PlayerLevel3.
    record.Int("Tail", game::RecordForms::Slot,
               {[&](eng::GameObject&) { return std::optional<int32_t>(s.level); },
                [](eng::GameObject&, const int32_t&, RecordPurpose) {}});
    // Continues after the number already in the file, for example at 58 when it holds 57, since
    // the parent expects a higher number in each round.
    for (int g = w.Get<eng::PrefStore>().GetInt("PlayerLevel3") + 1;; ++g) {
        for (int* f : {&s.playerID, &s.level, &s.atk, &s.def, &s.matk, &s.mdef, &s.exp, &s.maxExp, &s.maxHealth,
                       &s.health, &s.maxMana, &s.statusPoint, &s.skillPoint})
            *f = g;
        skills.skill.fill(g);
        std::fill(skills.skillListSlot.begin(), skills.skillListSlot.end(), g);
        HeroRecord::Of(w).Write(w, h, RecordForm::Slot(3));
        w.Get<eng::PrefStore>().SetInt("Frame", g);  // a plain frame write between saves
        w.Get<eng::PrefStore>().EndFrame();
        if (g % 20 == 0) {
            char c = 1;
            // _exit leaves without running destructors or exit handlers, so the child cannot
            // delete the test directory the parent still uses.
            if (write(writeFd, &c, 1) != 1) _exit(1);
        }
    }
}

TEST_F(HeroRecordTest, ASaveKilledMidWriteLeavesAllOldOrAllNewRows) {
    std::mt19937 rng(99);
    int last = 0;
    for (int round = 0; round < 5; ++round) {
        int fd[2];
        ASSERT_EQ(pipe(fd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fd[0]);
            SaveForever(File(), fd[1]);
        }
        // While the parent held its own copy of the write end, read would never report end of
        // file, and a child that died early would hang the test.
        close(fd[1]);
        char c = 0;
        ASSERT_EQ(read(fd[0], &c, 1), 1) << "the child saved nothing";
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(child, SIGKILL);
        close(fd[0]);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::Log log;
        log.echoLevel = eng::LogLevel::Error;
        eng::PrefStore store(log, File());
        const int gen = store.GetInt("PlayerLevel3");
        // The byte came after at least one finished save and EndFrame, and the child started above
        // the last number, so the file has to hold a newer save.
        EXPECT_GT(gen, last) << "round " << round;
        // PlayerLevel3 is the reference that the other 31 numbers are compared with: these 13
        // keys, 3 skills and 15 list entries. The name is left out because the child never changes
        // it.
        std::vector<std::string> keys{"ID3", "PlayerATK3", "PlayerDEF3", "PlayerMATK3", "PlayerMDEF3",
                                      "PlayerEXP3", "PlayerMaxEXP3", "PlayerMaxHP3", "PlayerHP3", "PlayerMaxMP3",
                                      "PlayerSTP3", "PlayerSKP3", "Tail3"};
        for (int i = 0; i < 3; ++i) keys.push_back("Skill" + std::to_string(i) + "3");
        for (int i = 0; i < 15; ++i) keys.push_back("SkillList" + std::to_string(i) + "3");
        int torn = 0;
        for (const auto& k : keys) torn += store.GetInt(k) != gen;
        EXPECT_EQ(torn, 0) << "round " << round << ": save " << gen << " is half written";
        last = gen;
    }
}

}  // namespace

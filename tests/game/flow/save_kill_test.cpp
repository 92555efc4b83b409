// A save is one commit: a process killed at any moment while saving the full slot
// leaves each slot and its backups wholly old or wholly new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "game/flow/save_slot.h"
#include "game/items/inventory.h"
#include "game/items/skill_window.h"
#include "tests/support/builders.h"
#include "tests/game/flow/flow_fixture.h"

namespace fs = std::filesystem;

namespace {

// The slot digit in every key that the child writes and the parent reads back.
constexpr int kSlot = 3;
constexpr int kRounds = 200;

// The shipped hero, with the values the check reads set to the generation g, saved in a loop.
[[noreturn]] void SaveForever(const std::string& file, int readyFd) {
    auto owned = test::MakeWorld(1, nullptr, file);
    eng::World& world = *owned;
    auto& store = world.Get<eng::PrefStore>();
    store.SetInt("SaveSlot", kSlot);
    eng::GameObject* hero = &test::SpawnHero(world);
    // The first frame is when the saver takes its slot from SaveSlot, so the key is set before it
    // and saving starts after it.
    world.Step(1.0f / 60);
    auto& status = *hero->GetComponent<game::StatusC>();
    auto& quests = *hero->GetComponent<game::QuestStatC>();
    auto& skills = *hero->GetComponent<game::SkillWindowC>();
    auto& bag = *hero->GetComponent<game::InventoryC>();
    auto& saver = *hero->GetComponent<game::SaveLoad>();
    int saves = 0;
    // Goes on from the generation in the file, so numbers keep rising over the rounds: if the last
    // round left 7, this child starts with 8.
    for (int g = store.GetInt("PlayerHP" + std::to_string(kSlot)) + 1;; ++g) {
        status.characterName = "Gen " + std::to_string(g);
        // Every value the check reads is set from g, so a single key left from another save shows
        // up as a mismatch.
        status.health = g;
        for (int& p : game::QuestStatC::questProgress) p = g;
        for (int& e : game::QuestStatC::eventId) e = g;
        quests.questSlot.assign(5, 0);
        skills.skillListSlot.assign(15, g);
        bag.cash = g;
        bag.itemQuantity.assign(bag.itemSlot.size(), g);
        hero->transform().SetPosition({float(g), 0, 0});
        saver.SaveData();
        store.SetInt("Frame", g);  // a plain frame write between the saves
        world.Step(1.0f / 60);
        // Signals after the second save, not the first, so by then this child has filled both
        // backups and the parent can rely on two new generations.
        if (++saves == 2) {
            char c = 1;
            // Leaves without running exit handlers or destructors, which in a forked child would
            // act on state copied from the parent.
            if (write(readyFd, &c, 1) != 1) _exit(1);
        }
    }
}

// The generation every key of one save of the slot (suffix "" or "b0"/"b1") holds, or -1 for a mix.
int WholeGeneration(const eng::PrefStore& s, const std::string& tail) {
    auto key = [&](const std::string& name) { return name + std::to_string(kSlot) + tail; };
    // Puts the index before the slot: quest 12 of slot 3 in backup 0 is Questp123b0.
    auto element = [&](const std::string& name, int i) { return name + std::to_string(i) + std::to_string(kSlot) + tail; };
    // PlayerHP gives the generation that all the other keys are measured against. One that differs
    // makes the result -1, which can match no real generation.
    const int g = s.GetInt(key("PlayerHP"));
    bool whole = s.GetString(key("Name")) == "Gen " + std::to_string(g) && s.GetFloat(key("PlayerX")) == float(g) &&
                 s.GetInt(key("PreviousSave")) == 10 && s.GetInt(key("QuestSize")) == 50;
    for (int i = 0; i < 50; ++i)
        whole = whole && s.GetInt(element("Questp", i)) == g && s.GetInt(element("EventID", i)) == g;
    for (int i = 0; i < 15; ++i)
        whole = whole && s.GetInt(element("SkillList", i)) == g && s.GetInt(element("ItemQty", i)) == g;
    whole = whole && s.GetInt(key("Cash")) == g;
    return whole ? g : -1;
}

TEST(SaveKillTest, ASaveKilledAtAnyMomentLeavesTheSlotWhollyOldOrWhollyNew) {
    // A process kill, not a power cut: memory-backed files keep the 200 rounds quick.
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    // mkdtemp writes the chosen name over the X's, so it needs a buffer of its own that can be
    // changed.
    std::string tmpl = (base / "save-kill-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    const std::string file = (dir / "prefs.db").string();
    // A fixed seed repeats the same delays on each run; the exact moment of the kill still depends
    // on scheduling.
    std::mt19937 rng(99);
    eng::Log log;
    log.echoLevel = eng::LogLevel::Error;
    int last = 0;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never returns from this branch: SaveForever loops until it is killed.
        if (child == 0) {
            close(pipeFd[0]);
            SaveForever(file, pipeFd[1]);
        }
        // The parent has to drop its copy of the write end. Otherwise a child that died early
        // would leave the read below waiting forever instead of returning 0.
        close(pipeFd[1]);
        char c = 0;
        ASSERT_EQ(read(pipeFd[0], &c, 1), 1) << "round " << round << ": the child saved nothing";
        close(pipeFd[0]);
        // Up to 8 ms after the signal, so that over the rounds the kill falls at different points
        // of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(rng)));
        // SIGKILL cannot be caught, so the child gets no chance to finish or flush anything.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child has been waited for, so it no longer holds the file when the parent opens it.
        // Death by signal also shows that it was still saving and had not left by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        eng::PrefStore s(log, file);
        ASSERT_TRUE(s.persistent());
        const int g = WholeGeneration(s, "");
        // The child starts at last + 1 and signals after two saves: with last = 7 it has saved 8
        // and 9, so g is at least 9. A mix gives -1 and fails here too.
        ASSERT_GE(g, last + 2) << "round " << round << ": the slot is a mix of saves";
        const int b0 = WholeGeneration(s, "b0"), b1 = WholeGeneration(s, "b1");
        // Saves alternate between the two backup places, so either may be the newer; together they
        // must hold this save and the one before it.
        EXPECT_TRUE((b0 == g && b1 == g - 1) || (b1 == g && b0 == g - 1))
            << "round " << round << ": backups " << b0 << ", " << b1 << " for save " << g;
        EXPECT_EQ(game::CheckSlot(s, kSlot, log), game::SlotCheck::Good) << "round " << round;
        const int frame = s.GetInt("Frame");
        // The frame value is written after its save, so a kill between the two leaves it one
        // behind.
        EXPECT_TRUE(frame == g || frame == g - 1) << "round " << round;
        last = g;
    }
    fs::remove_all(dir);
}

}  // namespace

/*
 * Exercises PrefStore in memory and on real SQLite files in a temporary folder. Setters change
 * what the store reads back at once; EndFrame, the close of the outermost Transaction or the
 * closing of the store carries pending changes to the file, and tests confirm this by opening a
 * second store on the same path. Later tests put the file in trouble: killed writers, damaged
 * bytes, missing permissions, odd file types and locks held by another connection. They check the
 * saved values, the save status, the log and what is left in the folder.
 */
#include "engine/platform/prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    PrefStoreTest() {
        std::string tmpl = (fs::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp writes the final name into tmpl, so the string must be writable.
        dir_ = mkdtemp(tmpl.data());
        log_.echoLevel = eng::LogLevel::Error;  // the warnings these tests provoke stay quiet
    }
    ~PrefStoreTest() override { fs::remove_all(dir_); }

    std::string File(const std::string& name = "prefs.db") const { return (dir_ / name).string(); }
    // Returned by pointer so that a test can close the store at a chosen moment, with reset() or
    // by letting a temporary go.
    std::unique_ptr<eng::PrefStore> Open(const std::string& path) {
        return std::make_unique<eng::PrefStore>(log_, path);
    }

    bool LogHas(std::string_view part) const {
        for (auto& l : log_.lines())
            if (l.text.find(part) != std::string::npos) return true;
        return false;
    }
    // Looks directly in dir_, not in subfolders, for names holding the mark of a file that was
    // moved aside.
    std::vector<fs::path> Damaged() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
        return out;
    }

    fs::path dir_;
    eng::Log log_;
};

// A file that can't be opened gives an empty string, the same as an empty file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A key made to break SQL built from text.
const std::string kNastyKey = "x'); DROP TABLE prefs; --";

// Nine keys chosen for their edges: two differ by case alone, two hold the limits of a 32-bit
// integer, one holds an empty string, and quotes appear in both a key and values. Nothing is
// committed here; the caller decides when.
void WriteSample(eng::PrefStore& s) {
    s.SetInt("Level", 5);
    s.SetInt("level", -7);
    s.SetInt("Max", INT32_MAX);
    s.SetInt("Min", INT32_MIN);
    s.SetFloat("PlayerX", -12.3456789f);
    s.SetFloat("Tiny", 1e-30f);
    s.SetString("Name3", "Kaoru \"the brave\" 'O'");
    s.SetString("Empty", "");
    s.SetString(kNastyKey, "'; DELETE FROM prefs; --");
}

void ExpectSample(const eng::PrefStore& s) {
    EXPECT_EQ(s.GetInt("Level"), 5);
    EXPECT_EQ(s.GetInt("level"), -7);
    EXPECT_EQ(s.GetInt("LEVEL"), 0);
    EXPECT_EQ(s.GetInt("Max"), INT32_MAX);
    EXPECT_EQ(s.GetInt("Min"), INT32_MIN);
    // Exact comparison, so a float that lost digits on its way through the file would fail.
    EXPECT_EQ(s.GetFloat("PlayerX"), -12.3456789f);
    EXPECT_EQ(s.GetFloat("Tiny"), 1e-30f);
    EXPECT_EQ(s.GetString("Name3"), "Kaoru \"the brave\" 'O'");
    EXPECT_TRUE(s.HasKey("Empty"));
    // An empty string that was set is a value, so the fallback must not replace it.
    EXPECT_EQ(s.GetString("Empty", "fallback"), "");
    EXPECT_EQ(s.GetString(kNastyKey), "'; DELETE FROM prefs; --");
    // Also fails if the two spellings of Level were merged, which would leave eight.
    EXPECT_EQ(s.keyCount(), 9u);
}

TEST_F(PrefStoreTest, MissingKeysReadAsTheDefaults) {
    eng::PrefStore s(log_);
    EXPECT_EQ(s.GetInt("SaveSlot"), 0);
    EXPECT_EQ(s.GetFloat("PlayerX"), 0.0f);
    EXPECT_EQ(s.GetString("Name0"), "");
    EXPECT_EQ(s.GetInt("SaveSlot", 42), 42);
    EXPECT_EQ(s.GetFloat("PlayerX", 2.5f), 2.5f);
    EXPECT_EQ(s.GetString("Name0", "Hero"), "Hero");
    EXPECT_FALSE(s.HasKey("SaveSlot"));
}

TEST_F(PrefStoreTest, ValuesRoundTripInMemoryAndThroughTheFileWithCaseSensitiveKeys) {
    eng::PrefStore memory(log_);
    WriteSample(memory);
    ExpectSample(memory);
    EXPECT_FALSE(memory.persistent());

    {
        auto file = Open(File());
        ASSERT_TRUE(file->persistent());
        WriteSample(*file);
        // Commits before the scope closes the store, so the reopened one reads from the file.
        file->EndFrame();
    }
    auto reopened = Open(File());
    ExpectSample(*reopened);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PrefStoreTest, AKeyReadAsATypeItDoesNotHoldGivesTheDefault) {
    eng::PrefStore s(log_);
    s.SetInt("I", 3);
    s.SetFloat("F", 1.5f);
    s.SetString("S", "7");
    EXPECT_EQ(s.GetFloat("I"), 0.0f);
    EXPECT_EQ(s.GetString("I", "d"), "d");
    EXPECT_EQ(s.GetInt("F", -1), -1);
    EXPECT_EQ(s.GetString("F"), "");
    EXPECT_EQ(s.GetInt("S"), 0);
    EXPECT_EQ(s.GetFloat("S", 9.0f), 9.0f);

    // Setting with another type replaces value and type.
    s.SetFloat("I", 2.25f);
    // The key now holds a float, so reading it as an integer gives the default and not a rounded
    // 2.
    EXPECT_EQ(s.GetInt("I"), 0);
    EXPECT_EQ(s.GetFloat("I"), 2.25f);
    s.SetString("F", "text");
    EXPECT_EQ(s.GetString("F"), "text");
    EXPECT_EQ(s.GetFloat("F"), 0.0f);
    // Changing a key's type replaces its entry and doesn't add a second one.
    EXPECT_EQ(s.keyCount(), 3u);
}

TEST_F(PrefStoreTest, DeletedKeysStayDeletedOnDisk) {
    {
        auto s = Open(File());
        s->SetInt("A", 1);
        s->SetInt("B", 2);
        s->SetString("C", "c");
        s->EndFrame();
        s->DeleteKey("A");
        // Deleting a key that isn't there does nothing: the count falls from 3 to 2, for A alone.
        s->DeleteKey("Missing");
        EXPECT_FALSE(s->HasKey("A"));
        EXPECT_EQ(s->GetInt("A", 5), 5);
        EXPECT_EQ(s->keyCount(), 2u);
        s->EndFrame();
    }
    {
        auto s = Open(File());
        EXPECT_FALSE(s->HasKey("A"));
        EXPECT_EQ(s->GetInt("B"), 2);
        // Cleared and refilled within one frame: only the new key survives.
        s->DeleteAll();
        EXPECT_FALSE(s->HasKey("B"));
        EXPECT_EQ(s->keyCount(), 0u);
        s->SetInt("D", 4);
        s->EndFrame();
    }
    auto s = Open(File());
    EXPECT_EQ(s->keyCount(), 1u);
    EXPECT_EQ(s->GetInt("D"), 4);
    EXPECT_FALSE(s->HasKey("C"));
}

TEST_F(PrefStoreTest, CopyKeyCarriesValueAndTypeAndARecorderListsWhatWasSet) {
    eng::PrefStore s(log_);
    s.SetInt("I", 7);
    s.SetFloat("F", 2.5f);
    s.SetString("S", "text");
    s.SetString("Stale", "x");
    std::vector<std::string> keys, inner;
    {
        // Records into keys until its scope ends. F2 lands in both lists because the nested
        // recorder doesn't hide it from the outer one, S is listed once although it is deleted and
        // set again, and After comes too late.
        eng::PrefStore::KeyRecorder recorder(s, keys);
        s.SetInt("I", 7);  // unchanged, still recorded
        {
            eng::PrefStore::KeyRecorder nested(s, inner);
            s.SetFloat("F2", 1);
        }
        s.DeleteKey("S");
        s.SetString("S", "again");
    }
    s.SetInt("After", 1);
    EXPECT_EQ(keys, (std::vector<std::string>{"I", "F2", "S"}));
    EXPECT_EQ(inner, (std::vector<std::string>{"F2"}));
    for (const char* k : {"I", "F", "S"}) s.CopyKey(k, std::string(k) + "copy");
    // Stale holds a value from earlier, so this shows that copying from a missing key clears the
    // target and doesn't leave the old value behind.
    s.CopyKey("Missing", "Stale");
    EXPECT_EQ(s.TypeOf("Icopy"), eng::PrefType::Int);
    EXPECT_EQ(s.GetInt("Icopy"), 7);
    EXPECT_EQ(s.TypeOf("Fcopy"), eng::PrefType::Float);
    EXPECT_EQ(s.GetFloat("Fcopy"), 2.5f);
    EXPECT_EQ(s.TypeOf("Scopy"), eng::PrefType::String);
    EXPECT_EQ(s.GetString("Scopy"), "again");
    EXPECT_EQ(s.TypeOf("Stale"), eng::PrefType::Missing) << "copying a missing key deletes the target";
    int seen = 0;
    // Adds 1 for each key ending in "copy", which gives 3 for Icopy, Fcopy and Scopy.
    s.ForEachKey([&](std::string_view k) { seen += k.ends_with("copy"); });
    EXPECT_EQ(seen, 3);
}

TEST_F(PrefStoreTest, WritesAreSeenAtOnceAndReachTheFileAtTheEndOfTheFrame) {
    auto game = Open(File());
    game->SetInt("Loadgame", 10);
    EXPECT_EQ(game->GetInt("Loadgame"), 10);
    EXPECT_GT(game->pendingWrites(), 0u);
    // The temporary store reads what has been committed and closes at the end of the statement,
    // while game stays open on the same file.
    EXPECT_FALSE(Open(File())->HasKey("Loadgame"));  // another reader of the file

    game->EndFrame();
    EXPECT_EQ(game->pendingWrites(), 0u);
    EXPECT_EQ(Open(File())->GetInt("Loadgame"), 10);

    // Writing what a key already holds needs no commit; another type does.
    game->SetInt("Loadgame", 10);
    EXPECT_EQ(game->pendingWrites(), 0u);
    game->SetFloat("Loadgame", 10.0f);
    // The number is still 10, but the change from integer to float alone makes it a pending write.
    EXPECT_EQ(game->pendingWrites(), 1u);
    game->EndFrame();
    EXPECT_EQ(Open(File())->GetFloat("Loadgame"), 10.0f);
}

TEST_F(PrefStoreTest, ATransactionCommitsAsItsOutermostScopeCloses) {
    auto game = Open(File());
    {
        // Inner scopes commit nothing by themselves. After the inner one closes and a frame ends,
        // another store still can't see PreviousSave3.
        eng::PrefStore::Transaction outer(*game);
        game->SetInt("PreviousSave3", 10);
        {
            eng::PrefStore::Transaction inner(*game);
            game->SetString("Name3", "Eliza");
        }
        game->EndFrame();  // a frame ending inside the group commits nothing
        EXPECT_FALSE(Open(File())->HasKey("PreviousSave3"));
        game->SetInt("PlayerLevel3", 12);
    }
    // game is still open here, so these values reached the file through the closing scope and not
    // through the store's destructor.
    auto other = Open(File());
    EXPECT_EQ(other->GetInt("PreviousSave3"), 10);
    EXPECT_EQ(other->GetString("Name3"), "Eliza");
    EXPECT_EQ(other->GetInt("PlayerLevel3"), 12);
}

// The child saves groups of keys in a loop until it is killed; every group is one
// save of kGroupKeys keys all holding the group's number.
constexpr int kGroupKeys = 300;

// Runs in the child and never returns. Each pass commits the group first and the two frame keys
// second, so a kill can fall inside either commit or between them.
[[noreturn]] void SaveForever(const std::string& path, int writeFd) {
    eng::Log log;
    log.echoLevel = eng::LogLevel::Error;
    eng::PrefStore s(log, path);
    std::vector<std::string> keys;
    keys.reserve(kGroupKeys);
    for (int i = 0; i < kGroupKeys; ++i) keys.push_back("Item" + std::to_string(i) + "3");
    int saves = 0;
    // Carries on from the number in the file, so groups keep rising over the rounds: a child
    // killed after group 35 is followed by one that starts at 36.
    for (int g = s.GetInt("Gen") + 1;; ++g) {
        {
            // The inner braces matter: the transaction must close, and so commit, before Frame and
            // Last are written as a separate save.
            eng::PrefStore::Transaction t(s);
            s.SetInt("Gen", g);
            for (auto& k : keys) s.SetInt(k, g);
        }
        // Plain frame writes between the groups.
        s.SetInt("Frame", g);
        s.SetString("Last", std::to_string(g));
        s.EndFrame();
        // Sends a single byte after the twentieth save, which tells the parent there is something
        // worth checking.
        if (++saves == 20) {
            char c = 1;
            if (write(writeFd, &c, 1) != 1) _exit(1);
        }
    }
}

TEST_F(PrefStoreTest, AGroupSurvivesAProcessKillWholeOrNotAtAll) {
    // The fixed seed repeats the same delays on each run, though the exact moment of the kill
    // still depends on scheduling.
    std::mt19937 rng(1234);
    int lastGen = 0;
    for (int round = 0; round < 6; ++round) {
        int pipeFd[2];
        ASSERT_EQ(pipe(pipeFd), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFd[0]);
            // Doesn't return, so the child never runs on into the rest of the test or the
            // fixture's cleanup.
            SaveForever(File(), pipeFd[1]);
        }
        // With the parent's copy of the write end closed, read returns 0 if the child dies early
        // and doesn't wait forever.
        close(pipeFd[1]);
        char c = 0;
        ASSERT_EQ(read(pipeFd[0], &c, 1), 1) << "the child saved nothing";
        close(pipeFd[0]);
        // Waits up to 20 ms more, so the kills land at different points of the save loop.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Confirms that the signal ended the child and that it hadn't already exited by itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        auto s = Open(File());
        ASSERT_TRUE(s->persistent());
        const int gen = s->GetInt("Gen");
        // The byte came after 20 saves that started at lastGen + 1, so the first round must show
        // at least group 20.
        EXPECT_GE(gen, lastGen + 20) << "round " << round;
        int torn = 0;
        // Counts the keys whose number differs from Gen; one stray key means the group was split.
        for (int i = 0; i < kGroupKeys; ++i) torn += s->GetInt("Item" + std::to_string(i) + "3") != gen;
        EXPECT_EQ(torn, 0) << "round " << round << ": group " << gen << " is half written";
        const int frame = s->GetInt("Frame");
        // A kill between the two commits leaves Frame one behind: group 35 may stand beside frame
        // 34, but not beside 33.
        EXPECT_TRUE(frame == gen || frame == gen - 1) << "frame " << frame << ", group " << gen;
        // Last is saved in the same frame as Frame, so both must name the same number, or both be
        // absent when frame is 0.
        EXPECT_EQ(s->GetString("Last"), frame ? std::to_string(frame) : "");
        lastGen = gen;
    }
    EXPECT_FALSE(LogHas("damaged"));
}

// ---- Damaged files ----

void MakeBigStore(eng::Log& log, const std::string& path) {
    // The values alone come to 3000 * 40 = 120000 bytes, which leaves room for damage far into the
    // file. The store closes on return, before a caller edits the bytes.
    eng::PrefStore s(log, path);
    for (int i = 0; i < 3000; ++i) s.SetString("Key" + std::to_string(i), std::string(40, char('a' + i % 26)));
    s.EndFrame();
}

struct Damage {
    const char* name;
    // Must leave a file at path that the store should reject. The lambdas below capture nothing,
    // so they convert to this plain function pointer.
    void (*make)(eng::Log& log, const std::string& path);
};

const Damage kDamages[] = {
    {"TextFile", [](eng::Log&, const std::string& path) { WriteAll(path, "this is not a database, it is a note\n"); }},
    {"GarbageHeader",
     [](eng::Log& log, const std::string& path) {
         MakeBigStore(log, path);
         std::string bytes = ReadAll(path);
         // Overwrites the SQLite header, which fills the first 100 bytes. Byte 0 becomes 0x5A
         // where the format starts with an S, 0x53.
         for (size_t i = 0; i < 100; ++i) bytes[i] = char(0x5A ^ i);
         WriteAll(path, bytes);
     }},
    {"CorruptPages",
     [](eng::Log& log, const std::string& path) {
         MakeBigStore(log, path);
         std::string bytes = ReadAll(path);
         ASSERT_GT(bytes.size(), 40000u);
         // Leaves the first 8192 bytes as they were, so the header still reads as SQLite's and the
         // damage lies deeper. The pattern runs through all 256 byte values and then repeats.
         for (size_t i = 8192; i < 40000; ++i) bytes[i] = char((i * 7919) & 0xFF);
         WriteAll(path, bytes);
     }},
    {"Truncated",
     [](eng::Log& log, const std::string& path) {
         MakeBigStore(log, path);
         // Cuts the file to 12388 bytes, which is not a multiple of 4096, so it ends partway
         // through a block.
         fs::resize_file(path, 4096 * 3 + 100);
     }},
    {"NewerFormat",
     [](eng::Log& log, const std::string& path) {
         MakeBigStore(log, path);
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // The data stays intact; the version number by itself must be enough to have the file set
         // aside.
         sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    {"ForeignDatabase",
     [](eng::Log&, const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         // A sound SQLite file with the version number 1 but no prefs table, so the number alone
         // doesn't prove the file is the store's.
         sqlite3_exec(db, "CREATE TABLE notes(text); PRAGMA user_version=1", nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
    // Our format number over a table of another shape: judged before anything changes
    // (the switch to the write-ahead log once came first and changed the file).
    {"ForeignTables",
     [](eng::Log&, const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES('Level', 3); PRAGMA user_version=1",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
     }},
};

class DamagedStoreTest : public PrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndKeptAndAFreshStoreWorks) {
    const std::string path = File();
    GetParam().make(log_, path);
    // Taken after the damage is done, as the moved file must match the damaged bytes and not the
    // earlier good ones.
    const std::string original = ReadAll(path);
    log_.Clear();

    {
        auto s = Open(path);
        ASSERT_TRUE(s->persistent());
        EXPECT_EQ(s->keyCount(), 0u);
        EXPECT_TRUE(LogHas("PrefStore: " + path + " was damaged"))
            << (log_.lines().empty() ? "" : log_.lines()[0].text);
        auto aside = Damaged();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(LogHas(aside[0].string()));
        EXPECT_EQ(s->movedAsideTo(), aside[0].string());  // for the game to tell the player
        // Compares inside EXPECT_TRUE so that a failure doesn't print two whole binary files.
        EXPECT_TRUE(ReadAll(aside[0]) == original) << "the damaged file was changed";
        s->SetInt("SaveSlot", 2);
        s->EndFrame();
    }
    log_.Clear();
    // The second opening must find an ordinary store: nothing logged, nothing newly moved, and the
    // one damaged file still there.
    auto s = Open(path);
    EXPECT_EQ(s->GetInt("SaveSlot"), 2);
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(s->movedAsideTo(), "");
    EXPECT_EQ(Damaged().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedStoreTest, ::testing::ValuesIn(kDamages),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PrefStoreTest, ASecondDamagedFileIsKeptBesideTheFirst) {
    WriteAll(File(), "first");
    // The temporary store moves the bad file aside and closes at once, so the next WriteAll
    // overwrites the fresh store left at the path.
    Open(File());
    WriteAll(File(), "second");
    Open(File());
    auto aside = Damaged();
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {ReadAll(aside[0]), ReadAll(aside[1])};
    // Directory order is unspecified, so the contents are sorted before comparing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

TEST_F(PrefStoreTest, AFolderThatCannotBeMadeLeavesTheStoreInMemory) {
    WriteAll(File("blocker"), "a file where a folder should be");
    // A folder can't be created beneath a regular file, so this fails for root as well, unlike a
    // test based on permissions.
    eng::PrefStore s(log_, File("blocker") + "/sub/prefs.db");
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.path().empty());
    EXPECT_TRUE(LogHas("changes this run will not be saved"));
    s.SetInt("A", 1);
    s.EndFrame();
    EXPECT_EQ(s.GetInt("A"), 1);
    EXPECT_TRUE(Damaged().empty());
}

// Runs `body` in a child process as a user that file permissions bind (root is not
// bound by them), so a read-only file is read-only for it. Returns what went wrong.
std::string AsUnprivilegedUser(const std::function<std::string()>& body) {
    // An ordinary user is already bound by permissions, so the body runs here without a child.
    if (geteuid() != 0) return body();
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The group has to change first: once setuid has given up root, the process may no longer
        // change its group.
        const std::string result = setgid(65534) == 0 && setuid(65534) == 0 ? body() : "could not drop privileges";
        ssize_t written = write(fds[1], result.data(), result.size());
        // Leaves without running destructors, as the child's copy of the fixture would otherwise
        // delete the folder the parent still uses.
        _exit(written == ssize_t(result.size()) ? 0 : 1);
    }
    // The read loop below ends when the last write end closes, so the parent must not keep its own
    // open.
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // An empty string means success, so a child killed by a signal needs its own text or it would
    // pass.
    return WIFEXITED(status) ? out : "the child died";
}

// A store that may not be written is read and used, and nothing is moved or changed:
// saving says it cannot. Both a read-only file and a read-only folder.
TEST_F(PrefStoreTest, AReadOnlyStoreOpensReadOnlyAndKeepsTheFileAsItWas) {
    for (const bool folderReadOnly : {false, true}) {
        SCOPED_TRACE(folderReadOnly ? "read-only folder" : "read-only file");
        const fs::path folder = dir_ / (folderReadOnly ? "rofolder" : "rofile");
        fs::create_directories(folder);
        const std::string path = (folder / "prefs.db").string();
        {
            auto s = Open(path);
            // No EndFrame is needed, since closing the store at the end of this scope commits the
            // sample.
            WriteSample(*s);
        }
        const std::string before = ReadAll(path);
        // mkdtemp makes a folder that its owner alone can enter; the execute bits let the
        // unprivileged child pass through to the one below.
        fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        // One thing is locked at a time: either the folder refuses new files while the file has
        // full permissions, or the file refuses writes in an open folder.
        fs::permissions(folder, folderReadOnly ? fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                                     fs::perms::others_exec
                                               : fs::perms::all);
        fs::permissions(path, folderReadOnly ? fs::perms::all : fs::perms::owner_read | fs::perms::others_read);
        const std::string problem = AsUnprivilegedUser([&]() -> std::string {
            eng::Log log;
            log.echoLevel = eng::LogLevel::Error;
            {
                eng::PrefStore s(log, path);
                if (s.saveStatus() != eng::PrefStore::SaveStatus::ReadOnly) return "not opened read-only";
                if (s.GetInt("Level") != 5 || s.GetString(kNastyKey) != "'; DELETE FROM prefs; --")
                    return "the saved values were not read";
                s.SetInt("Level", 6);
                s.EndFrame();
                if (s.GetInt("Level") != 6) return "a change is not seen in memory";
                // The change from 5 to 6 stays pending after EndFrame because it couldn't be
                // written.
                if (s.pendingWrites() != 1) return "the unsaved change is not counted";
            }
            // Searched after the store has closed, so messages logged on closing count too.
            bool said = false;
            for (auto& l : log.lines()) said = said || l.text.find(path + " is read-only") != std::string::npos;
            return said ? "" : "the log does not say the store is read-only";
        });
        EXPECT_EQ(problem, "");
        // Gives write access back so that the fixture can delete the tree when it isn't run by
        // root.
        fs::permissions(folder, fs::perms::all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_TRUE(ReadAll(path) == before) << "the read-only file was changed";
        // The one entry is prefs.db itself, so journal files or a moved copy left behind would
        // raise the count.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1) << "files were added or moved";
    }
}

// A store path must be a regular file or not exist: a folder, a pipe or a device
// is refused with a message and never renamed.
TEST_F(PrefStoreTest, APathThatIsNotARegularFileIsRefusedAndLeftAlone) {
    fs::create_directories(dir_ / "folder" / "inside");
    // Opening a pipe for reading normally waits for a writer, so a store that simply opened this
    // path would hang the test.
    ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
    // The link leads to a device, so the type of the target decides, and the link itself must
    // survive.
    fs::create_symlink("/dev/null", dir_ / "device");
    for (const char* name : {"folder", "pipe", "device"}) {
        SCOPED_TRACE(name);
        log_.Clear();
        eng::PrefStore s(log_, File(name));
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.saveStatus(), eng::PrefStore::SaveStatus::NotSaved);
        EXPECT_TRUE(LogHas(File(name) + " is not a regular file"));
        s.SetInt("A", 1);
        s.EndFrame();
        EXPECT_EQ(s.GetInt("A"), 1);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inside"));
    EXPECT_TRUE(fs::is_fifo(File("pipe")));
    EXPECT_EQ(fs::read_symlink(dir_ / "device"), "/dev/null");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(Damaged().empty());
}

// A commit that fails (a lock held by another program, a trigger that refuses) keeps
// the changes, says so, and saves them once the file takes writes again.
TEST_F(PrefStoreTest, AFailedSaveIsKeptInMemoryAndRetriedUntilItSucceeds) {
    const std::string path = File();
    // Holds the SQL that a second connection runs to block the store's writes and later to let
    // them through.
    struct Obstacle {
        const char* name;
        const char* set;
        const char* clear;
    };
    const Obstacle obstacles[] = {
        {"lock", "BEGIN EXCLUSIVE", "COMMIT"},
        {"trigger", "CREATE TRIGGER refuse BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER refuse"},
    };
    int round = 0;
    for (const Obstacle& o : obstacles) {
        SCOPED_TRACE(o.name);
        auto s = Open(path);
        ASSERT_EQ(s->saveStatus(), eng::PrefStore::SaveStatus::Saving);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, o.set, nullptr, nullptr, nullptr), SQLITE_OK);
        log_.Clear();
        // The number differs in each round, 1 and then 2, because setting the value already saved
        // would leave nothing to commit.
        s->SetInt("Round", ++round);
        // Three failed frames must give one log line, which the count below checks, so a long lock
        // doesn't flood the log.
        for (int f = 0; f < 3; ++f) s->EndFrame();
        EXPECT_EQ(s->saveStatus(), eng::PrefStore::SaveStatus::Retrying);
        EXPECT_EQ(s->GetInt("Round"), round);
        EXPECT_EQ(log_.Count("PrefStore: could not write " + path + " (" +
                             (std::string(o.name) == "lock" ? "database is locked" : "refused") +
                             "); the changes are kept and saving will retry every frame"),
                  1);
        ASSERT_EQ(sqlite3_exec(other, o.clear, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        // Nothing is set again: the value kept from the failed frames is what this frame saves.
        s->EndFrame();
        EXPECT_EQ(s->saveStatus(), eng::PrefStore::SaveStatus::Saving);
        // Closes the store first, so the value read next comes from the file.
        s.reset();
        EXPECT_EQ(Open(path)->GetInt("Round"), round);
    }
}

// Closing with a save pending waits a moment for a lock another program holds, instead
// of dropping the save.
TEST_F(PrefStoreTest, ASavePendingAtCloseWaitsForABriefLock) {
    const std::string path = File();
    auto s = Open(path);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->SetInt("Slot", 4);
    s->EndFrame();
    ASSERT_EQ(s->saveStatus(), eng::PrefStore::SaveStatus::Retrying);
    // Holds the lock for 300 ms more, so the reset below meets it and must wait inside the
    // destructor.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    s.reset();
    release.join();
    // Comes after join because the thread still uses this connection for its COMMIT.
    sqlite3_close(other);
    EXPECT_EQ(Open(path)->GetInt("Slot"), 4);
}

TEST_F(PrefStoreTest, MissingFoldersOfTheFileAreCreated) {
    const std::string path = File("a/b/prefs.db");
    {
        // Neither a nor b exists yet, so opening the store must create both.
        eng::PrefStore s(log_, path);
        ASSERT_TRUE(s.persistent());
        s.SetInt("A", 1);
    }  // the store commits what is pending when it closes
    EXPECT_EQ(Open(path)->GetInt("A"), 1);
}

}  // namespace

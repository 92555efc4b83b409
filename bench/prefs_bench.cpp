// PrefStore: a whole save (300 keys) in one frame, on disk and in memory, reads,
// and opening a store that holds many saves.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/prefs.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder for one benchmark's store file.
struct TempDir {
    TempDir() {
        // mkdtemp fills in the six X characters in place, so it needs a writable string; path
        // copies the result before tmpl goes away.
        std::string tmpl = (fs::temp_directory_path() / "prefs-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    // The benchmarks declare their TempDir before the store, so the store is destroyed first and
    // the folder goes after it.
    ~TempDir() { fs::remove_all(path); }
    std::string File() const { return (path / "prefs.db").string(); }
    fs::path path;
};

// Keys shaped like a save slot's: "Item" + i + slot and so on.
std::vector<std::string> SaveKeys(int count, int slot) {
    static const char* const kNames[] = {"Item", "ItemQty", "Equipm", "Questp", "EventID", "SkillList"};
    std::vector<std::string> keys;
    // Each i yields one key per name, and the inner check stops a last round that would overshoot
    // count: 300 keys for slot 3 run from Item03 to SkillList493.
    for (int i = 0; keys.size() < size_t(count); ++i)
        for (const char* n : kNames)
            if (keys.size() < size_t(count)) keys.push_back(n + std::to_string(i) + std::to_string(slot));
    return keys;
}

void Save(eng::PrefStore& s, const std::vector<std::string>& keys, int value) {
    // Held until the function returns, so every set below runs inside it.
    eng::PrefStore::Transaction t(s);
    for (auto& k : keys) s.SetInt(k, value);
    s.SetFloat("PlayerX3", float(value) * 0.5f);
    s.SetString("Name3", "Kaoru");
}

void BM_Save300KeysOneFrame(benchmark::State& state) {
    const bool onDisk = state.range(0) != 0;
    TempDir dir;
    eng::Log log;
    eng::PrefStore s(log, onDisk ? dir.File() : std::string());
    const auto keys = SaveKeys(300, 3);
    int v = 0;
    Save(s, keys, v++);  // the keys exist from here on: steady state
    s.EndFrame();
    for (auto _ : state) {
        // v grows each round, so none of the 300 integers equals its stored value and all must be
        // written; Name3 stays the same.
        Save(s, keys, v++);
        s.EndFrame();
    }
    state.SetLabel(onDisk ? "file" : "memory");
    // 300 integers plus PlayerX3 and Name3 make 302 sets per iteration.
    state.counters["keys/s"] = benchmark::Counter(double(state.iterations()) * 302, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Save300KeysOneFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Saving again with nothing changed: values equal to the stored ones are not written.
void BM_Save300UnchangedKeys(benchmark::State& state) {
    TempDir dir;
    eng::Log log;
    eng::PrefStore s(log, dir.File());
    const auto keys = SaveKeys(300, 3);
    Save(s, keys, 7);
    s.EndFrame();
    for (auto _ : state) {
        Save(s, keys, 7);
        s.EndFrame();
    }
}
BENCHMARK(BM_Save300UnchangedKeys)->Unit(benchmark::kMicrosecond);

void BM_FrameWithOneDirtyKey(benchmark::State& state) {
    TempDir dir;
    eng::Log log;
    eng::PrefStore s(log, dir.File());
    int v = 0;
    for (auto _ : state) {
        // A new value each frame keeps the key dirty; the first iteration also creates it.
        s.SetInt("LoveKaoru", v++);
        s.EndFrame();
    }
}
BENCHMARK(BM_FrameWithOneDirtyKey)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingToWrite(benchmark::State& state) {
    TempDir dir;
    eng::Log log;
    eng::PrefStore s(log, dir.File());
    s.SetInt("A", 1);
    // Flushes A before timing, so the loop's EndFrame calls have nothing pending.
    s.EndFrame();
    for (auto _ : state) s.EndFrame();
}
BENCHMARK(BM_FrameWithNothingToWrite);

void BM_ReadInt(benchmark::State& state) {
    eng::Log log;
    eng::PrefStore s(log);
    const auto keys = SaveKeys(3000, 0);
    for (size_t i = 0; i < keys.size(); ++i) s.SetInt(keys[i], int(i));
    size_t i = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        sum += s.GetInt(keys[i]);
        if (++i == keys.size()) i = 0;
    }
    // Using the sum keeps the compiler from dropping the reads.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ReadInt);

void BM_ReadText(benchmark::State& state) {
    eng::Log log;
    eng::PrefStore s(log);
    s.SetString("Name3", "Kaoru the wanderer");
    for (auto _ : state) benchmark::DoNotOptimize(s.GetString("Name3"));
}
BENCHMARK(BM_ReadText);

void BM_OpenStoreWithSixSaves(benchmark::State& state) {
    TempDir dir;
    eng::Log log;
    {
        // This scope closes the filled store before the timed loop reopens its file. The six saves
        // leave 1802 distinct keys: 6 times 300, plus PlayerX3 and Name3, which all slots share.
        eng::PrefStore s(log, dir.File());
        for (int slot = 0; slot < 6; ++slot) Save(s, SaveKeys(300, slot), slot);
    }
    for (auto _ : state) {
        // Destroyed at the end of each iteration, so closing is timed as well as opening.
        eng::PrefStore s(log, dir.File());
        benchmark::DoNotOptimize(s.keyCount());
    }
}
BENCHMARK(BM_OpenStoreWithSixSaves)->Unit(benchmark::kMicrosecond);

}  // namespace

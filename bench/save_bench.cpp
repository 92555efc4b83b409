// The save store: a full slot save (slot keys, occupied flag, metadata and the slot's
// next backup, one commit) and a full pause-menu load (the slot checked against its
// backup, then read into the hero), with the shipped hero on a store file and in memory.
// (The scene load that follows a load is not counted.) Bytes: the keys and values one save sets, and the growth of the store's files (database
// and write-ahead log) per save.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/prefs.h"
#include "game/flow/save_load.h"
#include "tests/support/fixture.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "save-bench-XXXXXX").string();
        path = mkdtemp(tmpl.data());
    }
    ~TempDir() { fs::remove_all(path); }
    std::string File() const { return (path / "prefs.db").string(); }
    uintmax_t Bytes() const {
        uintmax_t n = 0;
        for (const auto& e : fs::directory_iterator(path)) n += e.file_size();
        return n;
    }
    fs::path path;
};

// A world on `file` (memory when empty) with the shipped stick hero, one frame run.
struct HeroWorld {
    explicit HeroWorld(const std::string& file) : owned(test::MakeWorld(1, nullptr, file)), world(*owned) {
        world.Get<eng::PrefStore>().SetInt("SaveSlot", 3);
        hero = world.Instantiate(world.templates().TryGet("heroes/HeroStick"), {}, {});
        world.Step(1.0f / 60);
        store = hero->GetComponent<game::SaveLoad>();
    }
    std::unique_ptr<eng::World> owned;
    eng::World& world;
    eng::GameObject* hero = nullptr;
    game::SaveLoad* store = nullptr;
};

size_t SavedBytes(eng::PrefStore& prefs, game::SaveLoad& store, size_t& keys) {
    std::vector<std::string> written;
    {
        eng::PrefStore::KeyRecorder recorder(prefs, written);
        store.SaveData();
    }
    size_t bytes = 0;
    for (const std::string& k : written) {
        bytes += k.size();
        switch (prefs.TypeOf(k)) {
            case eng::PrefType::String: bytes += prefs.GetString(k).size(); break;
            default: bytes += 4; break;
        }
    }
    keys = written.size();
    return bytes;
}

void BM_SaveFullSlot(benchmark::State& state) {
    const bool onDisk = state.range(0) != 0;
    TempDir dir;
    HeroWorld w(onDisk ? dir.File() : std::string());
    auto& prefs = w.world.Get<eng::PrefStore>();
    w.store->SaveData();
    w.store->SaveData();  // both backups exist: steady state
    size_t keys = 0;
    const size_t bytes = SavedBytes(prefs, *w.store, keys);
    const uintmax_t before = dir.Bytes();
    int n = 0;
    for (auto _ : state) {
        w.hero->transform().SetPosition({float(++n), 0, 0});  // a new value each save
        w.store->SaveData();
    }
    state.SetLabel(onDisk ? "file" : "memory");
    state.counters["keys set"] = double(keys);
    state.counters["bytes set"] = double(bytes);
    if (onDisk) state.counters["file bytes/save"] = double(dir.Bytes() - before) / double(state.iterations());
}
BENCHMARK(BM_SaveFullSlot)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Checking the slot against its backup and reading it into the hero; the scene load that
// follows is the scene's own cost.
void BM_LoadFullSlot(benchmark::State& state) {
    HeroWorld w("");
    w.store->SaveData();
    w.store->SaveData();
    for (auto _ : state) benchmark::DoNotOptimize(w.store->ReadSlot(state.range(0) != 0));
    state.SetLabel(state.range(0) ? "title load" : "pause-menu load");
}
BENCHMARK(BM_LoadFullSlot)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

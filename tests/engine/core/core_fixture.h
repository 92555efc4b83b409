/*
 * Builds a small world over in-memory JSON files and gives tests components whose hook calls can
 * be read back. Reset replaces the files and then has MakeWorld build the world over them, and
 * Frames steps that world. Probe writes its hook calls to one shared trace, which MakeWorld
 * empties, so a test sees what happened since the world was made or since its own last clear.
 */
#pragma once
// A bare world (core only) with small components that record what the engine does to them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace coretest {

// Every hook call, as "object:Hook", in order.
inline std::vector<std::string> trace;

enum class Mood { Calm, Angry };
// The unnamed parameter only selects the overload for Mood; the texts are the spellings that JSON
// data uses.
constexpr std::array<eng::EnumEntry<Mood>, 2> EnumEntries(Mood) { return {{{"Calm", Mood::Calm}, {"Angry", Mood::Angry}}}; }

struct Stat {
    std::string label;
    // Stays 100 when a record in the data leaves the amount out.
    int amount = 100;
    static void Reflect(eng::Reflector<Stat>& r) { ENG_FIELDS(r, label, amount); }
};

// Records every lifecycle hook.
class Probe : public eng::Component {
public:
    int value = 0;
    Mood mood = Mood::Calm;
    // Starts with two records, so data that lists three shows that loading sets the length of the
    // list.
    std::vector<Stat> stats{Stat{}, Stat{}};
    eng::Ref<eng::GameObject> target;
    eng::Ref<Probe> peer;
    eng::TemplateRef spawn;
    eng::Color tint;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Activate() { Note("Activate"); }
    void AddValue(int v) { value += v; }
    // Reads the name at the time of the call, so renaming an object changes its later entries but
    // not its earlier ones.
    void Note(const std::string& hook) { trace.push_back(gameObject().name + ":" + hook); }

    static void Reflect(eng::Reflector<Probe>& r) {
        ENG_FIELDS(r, value, mood, stats, target, peer, spawn, tint);
        ENG_METHODS(r, Activate, AddValue);
    }
};

// No hooks at all: must cost nothing per frame.
class Plain : public eng::Component {
public:
    int value = 0;
    // Shares its name with Probe's method, so one message can reach both types.
    void AddValue(int v) { value += v; }
    static void Reflect(eng::Reflector<Plain>& r) { ENG_FIELDS(r, value); ENG_METHODS(r, AddValue); }
};

class CoreTest : public ::testing::Test {
public:
    CoreTest() { Reset(); }

    void Reset(uint64_t seed = 1) {
        world_.reset();
        files_ = std::make_shared<eng::MemoryFileSource>();
        files_->Add("build.json", R"({"scenes": ["Alpha", "Beta"]})");
        files_->Add("scenes/Alpha.json", R"({"objects": [{"name": "A1"}, {"name": "A2"}]})");
        files_->Add("scenes/Beta.json", R"({"objects": [{"name": "B1"}]})");
        MakeWorld(seed);
    }
    // Keeps the current files, unlike Reset, so a world can be rebuilt over files a test has
    // added.
    void MakeWorld(uint64_t seed = 1) {
        world_.reset();
        world_ = std::make_unique<eng::World>(eng::WorldOptions{files_, seed});
        world_->log.echoLevel = eng::LogLevel::Error;
        ENG_COMPONENT(world_->registry(), Probe);
        ENG_COMPONENT(world_->registry(), Plain);
        // Comes after the old world is gone, so hooks recorded during its teardown are wiped too.
        trace.clear();
    }
    eng::World& world() { return *world_; }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) world_->Step(dt);
    }
    eng::TemplateRef Template(const std::string& path, const std::string& json) {
        return world_->templates().AddFromJson(path, json);
    }

    // Declared before the world, so it is released after it.
    std::shared_ptr<eng::MemoryFileSource> files_;
    std::unique_ptr<eng::World> world_;
};

}  // namespace coretest

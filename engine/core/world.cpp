// The world: construction, systems, layers, lookups and the frame step.
// Object and component lifecycle: world_lifecycle.cpp. Scenes: world_scenes.cpp.
#include "engine/core/world.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/loader.h"

namespace eng {

// Null whenever no world exists. The constructor sets it and the destructor clears it last, so
// Current() still works in hooks that run during teardown.
World* World::current_ = nullptr;

namespace {
// Inserts after the last object whose creation order is not greater: into 3, 7, 9, an object of
// order 8 goes before 9. A retagged object thus takes its place by age, not by when its tag
// changed.
void InsertByCreation(std::vector<GameObject*>& list, GameObject* obj) {
    auto it = std::upper_bound(list.begin(), list.end(), obj, [](const GameObject* a, const GameObject* b) {
        return a->creationOrder() < b->creationOrder();
    });
    list.insert(it, obj);
}
}  // namespace

World::World(WorldOptions options)
    : random(options.seed), files_(std::move(options.files)), assets_(*this), templates_(*this), scheduler_(time, log) {
    assert(!current_ && "one world runs at a time");
    assert(files_ && "a world needs a content source");
    current_ = this;
    ObjectTable::current = &table_;
    Scheduler::current = &scheduler_;
    LoadLayers();
    LoadBuildList();
}

World::~World() {
    // Objects first, while the systems their components talk to still exist.
    std::vector<GameObject*> roots;
    // Roots are enough, since each stands for its whole subtree.
    for (GameObject* o : objects_)
        if (!o->transform().parent()) roots.push_back(o);
    RetireObjects(roots, true);
    FreeRetired();
    // Also frees the prototypes, which are not in objects_ and so were not among the roots.
    // Systems go after this, and the current pointers last.
    owned_.clear();
    systems_.clear();
    current_ = nullptr;
    ObjectTable::current = nullptr;
    Scheduler::current = nullptr;
}

World& World::Current() {
    assert(current_ && "no world is running");
    return *current_;
}

void World::RegisterSceneSection(std::string name, System& system) { sceneSections_[std::move(name)] = &system; }

// ---- Transform changes -----------------------------------------------------------------------

void World::NoteTransformChange(Transform& t) {
    // Counts repeated changes too, while the list below takes a transform just once; changedSlot_
    // is its index there, or negative when unlisted.
    ++transformChanges_;
    if (t.changedSlot_ >= 0) return;
    t.changedSlot_ = int32_t(changedTransforms_.size());
    changedTransforms_.push_back(&t);
}

void World::ForgetTransform(Transform& t) {
    // Nulls the entry instead of erasing it, because erasing would shift later entries and make
    // their stored changedSlot_ wrong.
    if (t.changedSlot_ >= 0) changedTransforms_[size_t(t.changedSlot_)] = nullptr;
}

void World::TakeChangedTransforms(std::vector<Transform*>& out) {
    // Swapping hands the caller's old buffer back for reuse. It may still hold the previous batch,
    // hence the clear; resetting the slots to -1 lets each transform be listed again.
    out.swap(changedTransforms_);
    changedTransforms_.clear();
    for (Transform* t : out)
        if (t) t->changedSlot_ = -1;
}

// ---- Layers ----------------------------------------------------------------------------------

void World::LoadLayers() {
    layerNames_.assign(32, "");
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    auto text = files_->Read("layers.json");
    // The file is optional: without it the built-in names stand alone.
    if (!text) return;
    LoadContext ctx(*this, "layers.json");
    Json j = ParseJson(*text, ctx);
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object())
        ctx.Fail("expected { \"layers\": { \"8\": \"Name\", ... } }");
    for (auto& [key, value] : j["layers"].items()) {
        LoadContext::Scope s(ctx, key);
        // Stays -1 when the key is not a number, so that case meets the same range check as a
        // number out of range.
        int index = -1;
        try {
            index = std::stoi(key);
        } catch (...) {
        }
        if (index < 8 || index > 31) ctx.Fail("user layers are numbered 8 to 31");
        layerNames_[size_t(index)] = json::String(value, ctx);
    }
}

int World::LayerFromName(std::string_view name) const {
    // Unnamed layers are skipped, otherwise an empty name would match the first unused slot
    // instead of giving -1. If two layers share a name, the lower index wins.
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return int(i);
    return -1;
}

const std::string& World::LayerName(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kNone;
    return layer >= 0 && layer < 32 ? layerNames_[size_t(layer)] : kNone;
}

// ---- Lookups ---------------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    // "Hero/Hand/Sword" splits into "Hero" and "Hand/Sword"; a name without a slash leaves the
    // rest empty.
    std::string_view first = name.substr(0, name.find('/'));
    std::string_view rest = first.size() < name.size() ? name.substr(first.size() + 1) : std::string_view();
    for (GameObject* o : objects_) {
        if (!o->activeInHierarchy_ || o->destroying_ || o->name != first) continue;
        // A plain name matches at any depth, but a path has to start at a root object. When the
        // rest is not found under one root, the search goes on to the next root of the same name.
        if (rest.empty()) return o;
        if (o->transform_.parent_) continue;
        if (Transform* t = o->transform_.Find(rest); t && t->gameObject().activeInHierarchy_) return &t->gameObject();
    }
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) return o;
    return nullptr;
}

GameObject* World::FindWithTagIncludingInactive(std::string_view tag) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return nullptr;
    for (GameObject* o : it->second)
        if (!o->destroying_) return o;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

// Appends without clearing, so a caller reusing `out` must empty it first.
void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
}

// Call this after obj.tag_ holds the new tag: the old one comes only from the argument. "Untagged"
// objects are not filed in the index here.
void World::ChangeTag(GameObject& obj, const std::string& oldTag) {
    if (!obj.live_) return;
    if (oldTag != "Untagged") {
        auto it = byTag_.find(oldTag);
        if (it != byTag_.end()) std::erase(it->second, &obj);
    }
    if (obj.tag_ != "Untagged") InsertByCreation(byTag_[obj.tag_], &obj);
}

// ---- Frame -------------------------------------------------------------------------------------

void World::RunHookList(int index) {
    auto& list = hookLists_[index];
    // Indexed, with the size read again each time, because a hook may add components and
    // reallocate the list.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Checked just before each call, since an earlier hook in the same pass may have disabled
        // or destroyed this component.
        if (c->destroyed_ || !c->enabled_ || !c->started_) continue;
        GameObject* o = c->owner_;
        if (!o->activeInHierarchy_ || o->destroying_) continue;
        switch (index) {
            case kFixed: c->FixedUpdate(); break;
            case kUpdate: c->Update(); break;
            case kLate: c->LateUpdate(); break;
            case kGui:
                for (auto& s : systems_) s->BeforeOnGUI(*c);
                c->OnGUI();
                break;
        }
    }
}

void World::Step(float unscaledDeltaTime) {
    inFrame_ = true;
    ++time.frameCount;
    log.frame = time.frameCount;
    time.unscaledDeltaTime = unscaledDeltaTime;
    time.unscaledTimeExact += unscaledDeltaTime;
    time.unscaledTime = float(time.unscaledTimeExact);
    // The cap applies after scaling: a 0.5 s hitch gives about 0.333 s at scale 1, but 0.25 s at
    // scale 0.5. Unscaled time is not capped.
    float scaled = std::min(unscaledDeltaTime * time.timeScale, time.maximumDeltaTime);
    time.deltaTime = scaled;
    // Moves a fifth of the way to the new step: from 0.020, a 0.030 frame gives 0.022. The first
    // frame seeds it, so it need not climb from zero.
    time.smoothDeltaTime = time.frameCount == 1 ? scaled : time.smoothDeltaTime + (scaled - time.smoothDeltaTime) * 0.2f;
    time.timeExact += scaled;
    time.time = float(time.timeExact);

    for (auto& s : systems_) s->BeginFrame();
    RunPendingStarts();

    // Physics steps catch up with game time: none while paused.
    const float fixedDt = time.fixedDeltaTime;
    // With steps of 0.02, a first frame of 0.05 runs two (0.02, 0.04) and leaves 0.01 for later
    // frames. The slack keeps rounding from delaying a step that is just due; the zero test
    // prevents an endless loop.
    while (fixedDt > 0 && time.fixedTimeExact + fixedDt <= time.timeExact + kTimeSlack) {
        time.fixedTimeExact += fixedDt;
        time.fixedTime = float(time.fixedTimeExact);
        time.inFixedStep = true;
        time.time = time.fixedTime;
        time.deltaTime = fixedDt;
        // Repeated in every step so that components queued during the previous one get Start
        // before their first FixedUpdate.
        RunPendingStarts();
        RunHookList(kFixed);
        for (auto& s : systems_) s->PhysicsStep(fixedDt);
        scheduler_.ResumeAfterPhysicsStep();
        time.inFixedStep = false;
    }
    // The physics steps overwrote both values with fixed time, so the frame's own are put back
    // before Update.
    time.time = float(time.timeExact);
    time.deltaTime = scaled;

    RunPendingStarts();
    RunHookList(kUpdate);
    scheduler_.ResumeTimedAndNextFrame();
    for (auto& s : systems_) s->AfterUpdate();
    RunHookList(kLate);
    for (auto& s : systems_) s->BeginInterface();
    RunHookList(kGui);
    for (auto& s : systems_) s->EndInterface();
    scheduler_.ResumeEndOfFrame();

    ProcessDestructions();
    if (!requestedScene_.empty()) {
        // The request is taken out and cleared before loading, so a scene requested during the
        // load is kept for the end of the next frame.
        std::string name = std::move(requestedScene_);
        requestedScene_.clear();
        DoSceneLoad(name);
    }
    for (auto& s : systems_) s->EndFrame();
    inFrame_ = false;
}
}  // namespace eng

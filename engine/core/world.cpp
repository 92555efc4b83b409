#include "engine/core/world.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/loader.h"

namespace eng {

World* World::current_ = nullptr;

namespace {
enum HookListIndex { kFixed = 0, kUpdate = 1, kLate = 2, kGui = 3 };
constexpr Hook kListHooks[4] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookOnGUI};
constexpr double kTimeSlack = 1e-6;

void InsertByCreation(std::vector<GameObject*>& list, GameObject* obj) {
    auto it = std::upper_bound(list.begin(), list.end(), obj, [](const GameObject* a, const GameObject* b) {
        return a->creationOrder() < b->creationOrder();
    });
    list.insert(it, obj);
}

// Pre-order walk of a hierarchy into `out`.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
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
    for (GameObject* o : objects_)
        if (!o->transform().parent()) roots.push_back(o);
    RetireObjects(roots, true);
    FreeRetired();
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

// ---- Creation ----------------------------------------------------------------------------

GameObject& World::NewObject(std::string name, bool prototype) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.handle_ = table_.Add(&ref);
    ref.sequence_ = NextSequence();
    ref.prototype_ = prototype;
    ref.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(obj));
    if (!prototype) {
        ref.live_ = true;
        objects_.push_back(&ref);
    }
    return ref;
}

GameObject& World::CreateObject(std::string name) { return NewObject(std::move(name), false); }

GameObject& World::CreatePrototype(std::string name) {
    GameObject& o = NewObject(std::move(name), true);
    o.activeInHierarchy_ = false;  // prototypes never run
    return o;
}

Component& World::AttachComponent(GameObject& obj, const ComponentType& type) {
    std::unique_ptr<Component> c = type.create();
    Component& ref = *c;
    ref.owner_ = &obj;
    ref.type_ = &type;
    ref.handle_ = table_.Add(&ref);
    ref.sequence_ = NextSequence();
    obj.components_.push_back(std::move(c));
    if (obj.prototype_) return ref;
    for (int i = 0; i < 4; ++i)
        if (type.Has(kListHooks[i])) hookLists_[i].push_back(&ref);
    if (deferWake_ == 0 && obj.activeInHierarchy_) WakeComponent(ref);
    return ref;
}

void World::WakeComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        if (c.type_->Has(kHookAwake)) c.Awake();
    }
    if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) CallEnable(c);
}

void World::Wake(const std::vector<GameObject*>& created) {
    for (GameObject* o : created) {
        if (!o->live_ || !o->activeInHierarchy_) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.awoken_ || (c.enabled_ && !c.enabledCalled_)) WakeComponent(c);
        }
    }
}

void World::DiscardUnwoken(const std::vector<GameObject*>& created) {
    std::vector<GameObject*> roots;
    for (GameObject* o : created) {
        if (!o->transform().parent() || std::find(created.begin(), created.end(), &o->transform().parent()->gameObject()) ==
                                            created.end())
            roots.push_back(o);
    }
    RetireObjects(roots, false);
    FreeRetired();
}

void World::CallEnable(Component& c) {
    if (c.enabledCalled_) return;
    c.enabledCalled_ = true;
    if (c.type_->Has(kHookOnEnable)) c.OnEnable();
    QueueStart(c);
}

void World::CallDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    if (c.type_->Has(kHookOnDisable)) c.OnDisable();
}

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void World::EnsureStarted(Component& c) {
    if (c.started_ || !c.enabled_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    c.started_ = true;
    if (c.type_->Has(kHookStart)) c.Start();
}

void World::RunPendingStarts() {
    // Start may create components that queue their own Start: they run in this pass too.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        c->startQueued_ = false;
        EnsureStarted(*c);
    }
    pendingStarts_.clear();
}

// ---- Instantiate ------------------------------------------------------------------------------

GameObject& World::Clone(const GameObject& original, Transform* parent, bool prototype, RefRemap& map,
                         std::vector<GameObject*>& created) {
    GameObject& copy = NewObject(original.name, prototype);
    created.push_back(&copy);
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ =
        !prototype && original.activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    copy.SetTag(original.tag_);
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    if (parent) {
        copy.transform_.parent_ = parent;
        parent->children_.push_back(&copy.transform_);
    }
    map[original.handle().Packed()] = copy.handle();
    for (auto& src : original.components_) {
        if (src->destroyed_) continue;
        Component& c = AttachComponent(copy, *src->type_);
        c.enabled_ = src->enabled_;
        src->type_->fields.Copy(c.type_->self(&c), src->type_->self(src.get()));
        map[src->handle().Packed()] = c.handle();
    }
    for (Transform* child : original.transform_.children_)
        Clone(child->gameObject(), &copy.transform_, prototype, map, created);
    return copy;
}

GameObject& World::CopyUnwoken(const GameObject& original, Transform* parent, bool prototype,
                               std::vector<GameObject*>& created) {
    RefRemap map;
    WakeDeferral defer(*this);
    size_t first = created.size();
    GameObject& root = Clone(original, parent, prototype, map, created);
    for (size_t i = first; i < created.size(); ++i)
        for (auto& c : created[i]->components_)
            if (c->type_->fields.hasRefs) c->type_->fields.Remap(c->type_->self(c.get()), map);
    return root;
}

GameObject& World::CopyHierarchy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    std::vector<GameObject*> created;
    GameObject* root;
    {
        WakeDeferral defer(*this);
        root = &CopyUnwoken(original, parent, false, created);
        root->name += "(Clone)";
        root->transform_.SetPosition(position);
        root->transform_.SetRotation(rotation);
    }
    Wake(created);
    return *root;
}

GameObject* World::Instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    const GameObject* root = tmpl.get();
    if (!root) {
        log.Error("Instantiate: the template is not set");
        return nullptr;
    }
    return &CopyHierarchy(*root, position, rotation, parent);
}

GameObject& World::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return CopyHierarchy(original, position, rotation, parent);
}

GameObject& World::Instantiate(const GameObject& original) {
    return CopyHierarchy(original, original.transform().position(), original.transform().rotation(),
                         original.isPrototype() ? nullptr : original.transform().parent());
}

// ---- Activity ------------------------------------------------------------------------------

void World::RefreshActive(GameObject& obj) {
    if (obj.prototype_) return;
    Transform* p = obj.transform_.parent_;
    bool active = obj.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    if (active == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = active;
    Ref<GameObject> self(obj);
    if (active) {
        for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i)
            WakeComponent(*obj.components_[i]);
    } else {
        for (size_t i = 0; i < obj.components_.size(); ++i) {
            Component& c = *obj.components_[i];
            CallDisable(c);
            scheduler_.StopAll(c);
        }
    }
    if (!self) return;
    for (size_t i = 0; i < obj.transform_.children_.size(); ++i)
        RefreshActive(obj.transform_.children_[i]->gameObject());
}

void World::OnEnabledChanged(Component& c) {
    if (c.owner_->prototype_ || c.destroyed_) return;
    if (c.enabled_) {
        if (c.owner_->activeInHierarchy_ && c.awoken_) CallEnable(c);
    } else {
        CallDisable(c);
    }
}

void World::ChangeTag(GameObject& obj, const std::string& oldTag) {
    if (!obj.live_) return;
    if (oldTag != "Untagged") {
        auto it = byTag_.find(oldTag);
        if (it != byTag_.end()) std::erase(it->second, &obj);
    }
    if (obj.tag_ != "Untagged") InsertByCreation(byTag_[obj.tag_], &obj);
}

// ---- Destruction ------------------------------------------------------------------------------

void World::Destroy(GameObject& obj, float delay) {
    if (obj.prototype_) {
        log.Error("Destroy: " + obj.name + " is a template and cannot be destroyed");
        return;
    }
    if (delay > 0) {
        delayedDestroy_.push_back({Ref<GameObject>(obj), time.timeExact + double(delay)});
        return;
    }
    MarkDestroying(obj);
}

void World::MarkDestroying(GameObject& obj) {
    if (obj.destroying_) return;
    walk_.clear();
    CollectSubtree(obj, walk_);
    for (GameObject* o : walk_) o->destroying_ = true;
    pendingDestroy_.push_back(&obj);
}

void World::Destroy(Component& c) {
    if (c.owner_->prototype_ || c.destroyed_) return;
    c.destroyed_ = true;  // skipped from now on; removed at the end of the frame
    pendingComponentDestroy_.push_back(&c);
}

void World::DontDestroyOnLoad(GameObject& obj) { obj.transform_.root().gameObject().keepOnLoad_ = true; }

void World::ProcessDestructions() {
    if (!delayedDestroy_.empty()) {
        double now = time.timeExact;
        for (size_t i = 0; i < delayedDestroy_.size(); ++i)
            if (GameObject* o = delayedDestroy_[i].object.get(); o && now + kTimeSlack >= delayedDestroy_[i].dueTime)
                MarkDestroying(*o);
        std::erase_if(delayedDestroy_,
                      [&](const DelayedDestroy& d) { return !d.object || d.object->destroying_; });
    }
    // OnDestroy may destroy more: repeat until nothing is pending.
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        batch_.clear();
        batch_.swap(pendingDestroy_);
        RetireObjects(batch_, true);
        for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
            Component* c = pendingComponentDestroy_[i];
            if (!c->owner_->live_ || c->owner_->destroying_) continue;  // goes with its object
            CallDisable(*c);
            if (c->awoken_ && c->type_->Has(kHookOnDestroy)) c->OnDestroy();
            scheduler_.StopAll(*c);
            scheduler_.CancelInvoke(*c);
            retiredComponents_.push_back(c);
        }
        pendingComponentDestroy_.clear();
    }
    FreeRetired();
}

void World::RetireObjects(std::vector<GameObject*>& roots, bool callHooks) {
    for (size_t r = 0; r < roots.size(); ++r) {
        GameObject* root = roots[r];
        bool gone = root->prototype_ ? root->destroying_ : !root->live_;
        if (gone) continue;  // already gone with an ancestor
        walk_.clear();
        CollectSubtree(*root, walk_);
        std::vector<GameObject*> subtree(walk_);
        for (GameObject* o : subtree) o->destroying_ = true;
        if (callHooks) {
            for (GameObject* o : subtree)
                for (size_t i = 0; i < o->components_.size(); ++i) CallDisable(*o->components_[i]);
            for (GameObject* o : subtree)
                for (size_t i = 0; i < o->components_.size(); ++i) {
                    Component& c = *o->components_[i];
                    if (c.awoken_ && !c.destroyed_ && c.type_->Has(kHookOnDestroy)) c.OnDestroy();
                    c.destroyed_ = true;
                }
        }
        for (GameObject* o : subtree) {
            for (auto& c : o->components_) {
                c->destroyed_ = true;
                scheduler_.StopAll(*c);
                scheduler_.CancelInvoke(*c);
            }
            o->live_ = false;
            if (o->tag_ != "Untagged")
                if (auto it = byTag_.find(o->tag_); it != byTag_.end()) std::erase(it->second, o);
            retiredObjects_.push_back(o);
        }
        if (Transform* p = root->transform_.parent_) {
            std::erase(p->children_, &root->transform_);
            root->transform_.parent_ = nullptr;
        }
    }
}

void World::FreeRetired() {
    if (retiredObjects_.empty() && retiredComponents_.empty()) return;
    // Lists first, while every pointer is still valid.
    std::erase_if(objects_, [](GameObject* o) { return !o->live_; });
    for (auto& list : hookLists_) std::erase_if(list, [](Component* c) { return c->destroyed_; });
    std::erase_if(pendingStarts_, [](Component* c) { return c->destroyed_; });
    for (Component* c : retiredComponents_) {
        auto& comps = c->owner_->components_;
        table_.Remove(c->handle_);
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
    }
    retiredComponents_.clear();
    for (GameObject* o : retiredObjects_) {
        for (auto& c : o->components_) table_.Remove(c->handle_);
        table_.Remove(o->handle_);
        size_t idx = o->ownedIndex_;
        if (idx != owned_.size() - 1) {
            owned_[idx] = std::move(owned_.back());
            owned_[idx]->ownedIndex_ = idx;
        }
        owned_.pop_back();  // frees the object and its components
    }
    retiredObjects_.clear();
}

// ---- Lookups ---------------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    std::string_view first = name.substr(0, name.find('/'));
    std::string_view rest = first.size() < name.size() ? name.substr(first.size() + 1) : std::string_view();
    for (GameObject* o : objects_) {
        if (!o->activeInHierarchy_ || o->destroying_ || o->name != first) continue;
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

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto it = byTag_.find(tag);
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_ && !o->destroying_) out.push_back(o);
}

// ---- Scenes ----------------------------------------------------------------------------------

void World::LoadBuildList() {
    auto text = files_->Read("build.json");
    if (!text) return;
    LoadContext ctx(*this, "build.json");
    Json j = ParseJson(*text, ctx);
    if (!j.is_object() || !j.contains("scenes")) ctx.Fail("expected { \"scenes\": [names] }");
    LoadContext::Scope s(ctx, "scenes");
    size_t n = json::ArraySize(j["scenes"], ctx);
    for (size_t i = 0; i < n; ++i) {
        LoadContext::Scope si(ctx, i);
        std::string name = json::String(j["scenes"][i], ctx);
        if (!IsSafeContentPath(name) || name.find('/') != std::string::npos) ctx.Fail("not a scene name: " + name);
        buildScenes_.push_back(name);
    }
}

void World::LoadLayers() {
    layerNames_.assign(32, "");
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    auto text = files_->Read("layers.json");
    if (!text) return;
    LoadContext ctx(*this, "layers.json");
    Json j = ParseJson(*text, ctx);
    if (!j.is_object() || !j.contains("layers") || !j["layers"].is_object())
        ctx.Fail("expected { \"layers\": { \"8\": \"Name\", ... } }");
    for (auto& [key, value] : j["layers"].items()) {
        LoadContext::Scope s(ctx, key);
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
    for (size_t i = 0; i < layerNames_.size(); ++i)
        if (!layerNames_[i].empty() && layerNames_[i] == name) return int(i);
    return -1;
}

const std::string& World::LayerName(int layer) const {
    static const std::string kNone;
    return layer >= 0 && layer < 32 ? layerNames_[size_t(layer)] : kNone;
}

int World::SceneIndex(std::string_view name) const {
    for (size_t i = 0; i < buildScenes_.size(); ++i)
        if (buildScenes_[i] == name) return int(i);
    return -1;
}

bool World::LoadScene(std::string_view name) {
    if (SceneIndex(name) < 0) {
        log.Error("Scene \"" + std::string(name) + "\" is not in the build list");
        return false;
    }
    if (inFrame_) {
        requestedScene_ = std::string(name);
        return true;
    }
    return DoSceneLoad(std::string(name));
}

bool World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || size_t(buildIndex) >= buildScenes_.size()) {
        log.Error("No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    return LoadScene(std::string_view(buildScenes_[size_t(buildIndex)]));
}

bool World::DoSceneLoad(const std::string& name) {
    const std::string file = "scenes/" + name + ".json";
    LoadContext ctx(*this, file);
    LoadedObjects loaded;
    Json settings;
    try {
        WakeDeferral defer(*this);
        Json j = ReadJsonFile(*this, file);
        if (!j.is_object()) ctx.Fail("a scene is an object with \"objects\" and optional \"settings\"");
        for (auto& [key, value] : j.items())
            if (key != "objects" && key != "settings") {
                LoadContext::Scope s(ctx, key);
                ctx.Fail("unknown scene key \"" + key + "\"");
            }
        if (j.contains("settings")) {
            LoadContext::Scope s(ctx, "settings");
            if (!j["settings"].is_object()) ctx.Fail("expected an object of sections");
            for (auto& [key, value] : j["settings"].items()) {
                LoadContext::Scope sk(ctx, key);
                if (sceneSections_.find(key) == sceneSections_.end()) ctx.Fail("unknown settings section \"" + key + "\"");
            }
            settings = j["settings"];
        }
        LoadContext::Scope s(ctx, "objects");
        LoadObjects(*this, j.contains("objects") ? j["objects"] : Json::array(), ctx, false, loaded);
    } catch (const LoadError& e) {
        DiscardUnwoken(loaded.all);
        log.Error(std::string("Scene \"") + name + "\" could not be loaded: " + e.what());
        return false;
    }

    // The new scene is whole: now the old one goes.
    std::vector<GameObject*> old;
    for (GameObject* o : objects_)
        if (!o->transform_.parent_ && !o->keepOnLoad_ &&
            std::find(loaded.roots.begin(), loaded.roots.end(), o) == loaded.roots.end())
            old.push_back(o);
    for (GameObject* o : old) MarkDestroying(*o);
    ProcessDestructions();
    for (auto& s : systems_) s->SceneUnloaded();
    for (auto& [key, value] : settings.items()) {
        LoadContext::Scope s(ctx, "settings");
        LoadContext::Scope sk(ctx, key);
        try {
            sceneSections_[key]->LoadSceneSettings(value, ctx);
        } catch (const LoadError& e) {
            log.Error(e.what());
        }
    }
    activeScene_ = name;
    Wake(loaded.all);
    for (auto& s : systems_) s->SceneLoaded();
    return true;
}

// ---- Frame -------------------------------------------------------------------------------------

void World::RunHookList(int index) {
    auto& list = hookLists_[index];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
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
    float scaled = std::min(unscaledDeltaTime * time.timeScale, time.maximumDeltaTime);
    time.deltaTime = scaled;
    time.smoothDeltaTime = time.frameCount == 1 ? scaled : time.smoothDeltaTime + (scaled - time.smoothDeltaTime) * 0.2f;
    time.timeExact += scaled;
    time.time = float(time.timeExact);

    for (auto& s : systems_) s->BeginFrame();
    RunPendingStarts();

    // Physics steps catch up with game time: none while paused.
    const float fixedDt = time.fixedDeltaTime;
    while (fixedDt > 0 && time.fixedTimeExact + fixedDt <= time.timeExact + kTimeSlack) {
        time.fixedTimeExact += fixedDt;
        time.fixedTime = float(time.fixedTimeExact);
        time.inFixedStep = true;
        time.time = time.fixedTime;
        time.deltaTime = fixedDt;
        RunPendingStarts();
        RunHookList(kFixed);
        for (auto& s : systems_) s->PhysicsStep(fixedDt);
        scheduler_.ResumeAfterPhysicsStep();
        time.inFixedStep = false;
    }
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
        std::string name = std::move(requestedScene_);
        requestedScene_.clear();
        DoSceneLoad(name);
    }
    for (auto& s : systems_) s->EndFrame();
    inFrame_ = false;
}

}  // namespace eng

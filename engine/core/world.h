#pragma once
// The World owns everything of one running game: objects, the active scene,
// time, random, the engine areas' systems, assets and templates, and the log.
// One world runs at a time in a process; creating one makes it the current world
// and resets every registered class-wide value.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/files.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registry.h"
#include "engine/core/scheduler.h"
#include "engine/core/screen.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace eng {

struct WorldOptions {
    std::shared_ptr<const FileSource> files;  // content; required
    uint64_t seed = 1;
};

class World {
public:
    explicit World(WorldOptions options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull() { return current_; }

    Time time;
    Random random;
    Log log;
    Screen screen;
    Registry& registry() { return registry_; }
    Assets& assets() { return assets_; }
    Templates& templates() { return templates_; }
    const FileSource& files() const { return *files_; }
    Scheduler& scheduler() { return scheduler_; }

    // ---- Systems ----
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        systemIndex_[std::type_index(typeid(T))] = &ref;
        systems_.push_back(std::move(s));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& Get() const {
        T* s = FindSystem<T>();
        assert(s && "system not installed in this world");
        return *s;
    }
    // The system that reads the scene settings section `name`.
    void RegisterSceneSection(std::string name, System& system);

    // ---- Objects ----
    // A new empty, active object at the origin.
    GameObject& CreateObject(std::string name = "GameObject");
    // Copies the template (or a live object) with its hierarchy; references inside it
    // are remapped to the copies. Awake (and OnEnable) run before this returns.
    // The copy is named after the original with "(Clone)" appended.
    // An unset template gives null and a log line.
    GameObject* Instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original);  // at the original's pose
    // Removed at the end of the frame, or after `delay` seconds of game time.
    void Destroy(GameObject& obj, float delay = 0);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& obj);

    // Lookups skip inactive, prototype and destroyed objects.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;  // creation order
    // The same, appended to `out` (a caller that keeps `out` between frames allocates nothing).
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // The first live object with `tag`, active or not (a hidden hero); destroyed ones are skipped.
    GameObject* FindWithTagIncludingInactive(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // Every live object in creation order (includes inactive ones).
    const std::vector<GameObject*>& objects() const { return objects_; }
    size_t objectCount() const { return objects_.size(); }

    // ---- Scenes ----
    // Scenes are named in content/build.json. A name not listed is refused with a log
    // line and false. Inside a frame the load happens at the end of the frame;
    // outside one, at once.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }
    int SceneIndex(std::string_view name) const;  // -1 when not in the build
    const std::string& activeScene() const { return activeScene_; }

    // ---- Transform changes ----
    // Counts every change of a transform's local pose or parent in this world, so a
    // system can see at once that nothing moved since it last looked.
    uint64_t transformChanges() const { return transformChanges_; }
    // Hands over the transforms changed since the last call, each once, in the order of
    // their first change, and starts a new list (one taker: the physics world). An entry
    // is null when its object was freed meanwhile; the others stay valid until the end
    // of the frame. A change to a parent moves its children too: only the parent is listed.
    void TakeChangedTransforms(std::vector<Transform*>& out);

    // ---- Layers ----
    int LayerFromName(std::string_view name) const;  // -1 when unknown
    const std::string& LayerName(int layer) const;

    // ---- Frames ----
    // Runs one frame of `unscaledDeltaTime` seconds in the engine's fixed order.
    void Step(float unscaledDeltaTime);
    bool inFrame() const { return inFrame_; }

    // Runs Start on a component that has not had it (physics calls this before a
    // component's first trigger callback).
    void EnsureStarted(Component& c);
    // Calls a hook on every enabled component of `obj` that overrides it.
    template <class Fn>
    void ForEachHook(GameObject& obj, Hook hook, Fn&& fn);

    // ---- Used by the loader and areas ----
    GameObject& CreatePrototype(std::string name);
    // While one exists, components attached to live objects wait for Wake.
    class WakeDeferral {
    public:
        explicit WakeDeferral(World& w) : w_(w) { ++w_.deferWake_; }
        ~WakeDeferral() { --w_.deferWake_; }
        WakeDeferral(const WakeDeferral&) = delete;
        WakeDeferral& operator=(const WakeDeferral&) = delete;

    private:
        World& w_;
    };
    void Wake(const std::vector<GameObject*>& created);  // Awake/OnEnable in creation order
    // Copies a hierarchy without waking it (scene and template files that place templates).
    GameObject& CopyUnwoken(const GameObject& original, Transform* parent, bool prototype,
                            std::vector<GameObject*>& created);
    // Removes objects that were created but never woken (a load that failed half-way).
    void DiscardUnwoken(const std::vector<GameObject*>& created);
    Component& AttachComponent(GameObject& obj, const ComponentType& type);
    void ChangeTag(GameObject& obj, const std::string& oldTag);
    // Recomputes activity below `obj` after SetActive or SetParent, calling the hooks.
    void RefreshActive(GameObject& obj);
    void OnEnabledChanged(Component& c);
    uint64_t NextSequence() { return ++sequence_; }

private:
    friend class GameObject;
    friend class Transform;
    void NoteTransformChange(Transform& t);
    void ForgetTransform(Transform& t);
    // The components called every frame or physics step, one list per hook.
    enum HookList { kFixed, kUpdate, kLate, kGui, kHookListCount };
    static constexpr Hook kListHooks[kHookListCount] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate, kHookOnGUI};

    struct DelayedDestroy {
        Ref<GameObject> object;
        double dueTime;
    };

    // Frame step and layers (world.cpp).
    void RunHookList(int index);
    void LoadLayers();
    // Object and component lifecycle (world_lifecycle.cpp).
    GameObject& NewObject(std::string name, bool prototype);
    GameObject& Clone(const GameObject& original, Transform* parent, bool prototype, RefRemap& map,
                      std::vector<GameObject*>& created);
    GameObject& CopyHierarchy(const GameObject& original, Vec3 position, Quat rotation, Transform* parent);
    void WakeComponent(Component& c);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void MarkDestroying(GameObject& obj);
    void ProcessDestructions();
    void RetireObjects(std::vector<GameObject*>& subtreeRoots, bool callHooks);
    void FreeRetired();
    // Scenes (world_scenes.cpp).
    bool DoSceneLoad(const std::string& name);
    void LoadBuildList();

    static World* current_;
    ObjectTable table_;
    Registry registry_;
    std::shared_ptr<const FileSource> files_;
    Assets assets_;
    Templates templates_;
    Scheduler scheduler_;
    std::vector<std::unique_ptr<System>> systems_;
    std::unordered_map<std::type_index, System*> systemIndex_;
    StringMap<System*> sceneSections_;

    std::vector<std::unique_ptr<GameObject>> owned_;  // every object, prototypes included (unordered)
    std::vector<GameObject*> objects_;                // live ones in creation order
    StringMap<std::vector<GameObject*>> byTag_;
    std::vector<Component*> hookLists_[kHookListCount];
    std::vector<Component*> pendingStarts_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<DelayedDestroy> delayedDestroy_;
    std::vector<GameObject*> retiredObjects_, walk_, batch_;
    std::vector<Component*> retiredComponents_;
    int deferWake_ = 0;
    std::vector<std::string> buildScenes_;
    std::vector<std::string> layerNames_;
    std::string activeScene_;
    std::string requestedScene_;
    uint64_t sequence_ = 0;
    uint64_t transformChanges_ = 0;
    std::vector<Transform*> changedTransforms_;
    bool inFrame_ = false;
};

template <class T>
T& GameObject::AddComponent() {
    return static_cast<T&>(AddComponent(world_.registry().Get<T>()));
}

template <class T>
T* World::FindObjectOfType() const {
    for (GameObject* o : objects_)
        if (o->activeInHierarchy() && !o->destroying())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    std::vector<T*> out;
    for (GameObject* o : objects_)
        if (o->activeInHierarchy() && !o->destroying())
            for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
}

template <class Fn>
void World::ForEachHook(GameObject& obj, Hook hook, Fn&& fn) {
    auto& comps = obj.components_;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->enabled_ || c->destroyed_ || !c->type_->Has(hook) || !obj.activeInHierarchy()) continue;
        EnsureStarted(*c);
        fn(*c);
    }
}

}  // namespace eng

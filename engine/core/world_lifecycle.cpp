// The lifecycle of objects and components: creation, Awake/OnEnable/Start bookkeeping,
// copies of templates and live objects, activity changes and destruction.
#include <algorithm>

#include "engine/core/world.h"

namespace eng {

namespace {
// Pre-order walk of a hierarchy into `out`.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    // The parent goes in ahead of its children, and `out` is only appended to, so a caller that
    // reuses a vector clears it first.
    out.push_back(&root);
    for (Transform* c : root.transform().children()) CollectSubtree(c->gameObject(), out);
}
}  // namespace

// ---- Creation ----------------------------------------------------------------------------

GameObject& World::NewObject(std::string name, bool prototype) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    ref.handle_ = table_.Add(&ref);
    ref.sequence_ = NextSequence();
    ref.prototype_ = prototype;
    // The object remembers its slot in owned_, which lets FreeRetired take it out without a
    // search. Whoever moves an entry of owned_ must update this index too.
    ref.ownedIndex_ = owned_.size();
    owned_.push_back(std::move(obj));
    // Only non-prototypes become live and enter objects_. A prototype keeps its handle and its
    // place in owned_, but code that walks objects_ does not meet it.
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

// Creates the component through its type and registers it before any hook can run: owner, type and
// handle are set first, so Awake can already use them. The object owns the component through
// components_, while the hook lists hold plain pointers that FreeRetired has to clear.
Component& World::AttachComponent(GameObject& obj, const ComponentType& type) {
    std::unique_ptr<Component> c = type.create();
    Component& ref = *c;
    ref.owner_ = &obj;
    ref.type_ = &type;
    ref.handle_ = table_.Add(&ref);
    ref.sequence_ = NextSequence();
    obj.components_.push_back(std::move(c));
    // A component of a prototype stops here: it joins no hook list and gets no Awake.
    if (obj.prototype_) return ref;
    for (int i = 0; i < kHookListCount; ++i)
        if (type.Has(kListHooks[i])) hookLists_[i].push_back(&ref);
    // While waking is deferred the component stays asleep even on an active object. The code that
    // deferred it must later pass the object to Wake, or Awake waits until the object is next
    // activated.
    if (deferWake_ == 0 && obj.activeInHierarchy_) WakeComponent(ref);
    return ref;
}

// Runs Awake at most once, then enables the component if it and its object are active. It can be
// called again for an awoken component, in which case only the enable step is left.
void World::WakeComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that leads back here does not run a second time.
        c.awoken_ = true;
        if (c.type_->Has(kHookAwake)) c.Awake();
    }
    // Checked after Awake because that hook may have disabled or destroyed the component, or
    // deactivated its object.
    if (c.enabled_ && c.owner_->activeInHierarchy_ && !c.destroyed_) CallEnable(c);
}

void World::Wake(const std::vector<GameObject*>& created) {
    for (GameObject* o : created) {
        // An earlier object's hooks may have deactivated this one. It is then passed over, and
        // RefreshActive wakes its components when it becomes active.
        if (!o->live_ || !o->activeInHierarchy_) continue;
        // Counted by index, since an Awake may attach components to this same object and make the
        // vector reallocate.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            // The second half catches a component that has had its Awake but was enabled without
            // OnEnable having run yet.
            if (!c.awoken_ || (c.enabled_ && !c.enabledCalled_)) WakeComponent(c);
        }
    }
}

// Throws away objects whose loading failed. No OnDisable or OnDestroy is called, and the memory is
// freed at once instead of at the end of the frame.
void World::DiscardUnwoken(const std::vector<GameObject*>& created) {
    std::vector<GameObject*> roots;
    for (GameObject* o : created) {
        // Only objects whose parent is not in the list count as roots; the rest are reached
        // through their parent when RetireObjects walks the subtree.
        if (!o->transform().parent() || std::find(created.begin(), created.end(), &o->transform().parent()->gameObject()) ==
                                            created.end())
            roots.push_back(o);
    }
    RetireObjects(roots, false);
    FreeRetired();
}

void World::CallEnable(Component& c) {
    if (c.enabledCalled_) return;
    // enabledCalled_ pairs the two hooks: OnEnable is not repeated until CallDisable has cleared
    // the flag, and OnDisable does not run without an earlier enable. Both methods change it
    // before the hook, so a nested call returns early.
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
    // startQueued_ keeps a component from being listed twice when it is disabled and enabled again
    // before its Start.
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
}

void World::EnsureStarted(Component& c) {
    // The state is judged when Start is due, not when it was queued. A component that is disabled
    // by then loses its place without being marked started, so the next CallEnable queues it
    // again.
    if (c.started_ || !c.enabled_ || c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    c.started_ = true;
    if (c.type_->Has(kHookStart)) c.Start();
}

void World::RunPendingStarts() {
    // Start may create components that queue their own Start: they run in this pass too.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared before the attempt, so a component that cannot start now may be queued again
        // later.
        c->startQueued_ = false;
        EnsureStarted(*c);
    }
    pendingStarts_.clear();
}

// ---- Instantiate ------------------------------------------------------------------------------

GameObject& World::Clone(const GameObject& original, Transform* parent, bool prototype, RefRemap& map,
                         std::vector<GameObject*>& created) {
    // Copies one object and then its children recursively, appending each copy to `created` and
    // recording old and new handles in `map`. References inside the copied fields still point at
    // the originals until CopyUnwoken remaps them.
    GameObject& copy = NewObject(original.name, prototype);
    created.push_back(&copy);
    copy.layer = original.layer;
    copy.activeSelf_ = original.activeSelf_;
    // Worked out from the new parent, not taken from the original: an active object copied under
    // an inactive parent starts inactive, and a prototype copy is inactive in every case.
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
        // A destroyed component that still awaits removal is not copied and gets no entry in the
        // map.
        if (src->destroyed_) continue;
        Component& c = AttachComponent(copy, *src->type_);
        // Enabled state and fields arrive after AttachComponent, which is why waking must be
        // deferred here: Awake would otherwise see the type's defaults.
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
    // References are remapped in a second pass because a field may point at an object that is
    // cloned later. If the first child refers to the second, the map has no entry for the second
    // while the first is being copied.
    RefRemap map;
    WakeDeferral defer(*this);
    // `created` may already hold objects from earlier copies, so only the entries added by this
    // call are remapped.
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
        // This deferral outlasts the one inside CopyUnwoken, so the name and the pose are final
        // before any Awake can read them.
        WakeDeferral defer(*this);
        root = &CopyUnwoken(original, parent, false, created);
        root->name += "(Clone)";
        root->transform_.SetPosition(position);
        root->transform_.SetRotation(rotation);
    }
    // Called after the deferral has ended, so components that an Awake attaches to active objects
    // wake at once.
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
    // A copy of a live object becomes its sibling. A copy of a prototype goes to the top level,
    // since hanging it under a prototype parent would leave it inactive.
    return CopyHierarchy(original, original.transform().position(), original.transform().rotation(),
                         original.isPrototype() ? nullptr : original.transform().parent());
}

// ---- Activity ------------------------------------------------------------------------------

void World::RefreshActive(GameObject& obj) {
    if (obj.prototype_) return;
    Transform* p = obj.transform_.parent_;
    bool active = obj.activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
    // The children depend on this value alone from above, so when it has not changed the whole
    // subtree can be left as it is.
    if (active == obj.activeInHierarchy_) return;
    obj.activeInHierarchy_ = active;
    // Hooks below may get rid of the object, so a checked reference is kept and tested before the
    // children are visited.
    Ref<GameObject> self(obj);
    if (active) {
        // The loop ends early if a hook deactivates the object again; that nested call has already
        // disabled the components.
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
        // A component that is not awoken yet is left alone, because WakeComponent enables it right
        // after its Awake.
        if (c.owner_->activeInHierarchy_ && c.awoken_) CallEnable(c);
    } else {
        CallDisable(c);
    }
}

// ---- Destruction ------------------------------------------------------------------------------

void World::Destroy(GameObject& obj, float delay) {
    if (obj.prototype_) {
        log.Error("Destroy: " + obj.name + " is a template and cannot be destroyed");
        return;
    }
    if (delay > 0) {
        // The entry holds a Ref, so an object that goes earlier for another reason just lets the
        // entry lapse in ProcessDestructions.
        delayedDestroy_.push_back({Ref<GameObject>(obj), time.timeExact + double(delay)});
        return;
    }
    MarkDestroying(obj);
}

void World::MarkDestroying(GameObject& obj) {
    if (obj.destroying_) return;
    walk_.clear();
    CollectSubtree(obj, walk_);
    // The whole subtree is marked but only its root is queued. A later Destroy of a child in the
    // same frame therefore returns early instead of queueing it again.
    for (GameObject* o : walk_) o->destroying_ = true;
    pendingDestroy_.push_back(&obj);
}

void World::Destroy(Component& c) {
    if (c.owner_->prototype_ || c.destroyed_) return;
    c.destroyed_ = true;  // skipped from now on; removed at the end of the frame
    pendingComponentDestroy_.push_back(&c);
}

// The flag is put on the root, because DoSceneLoad looks only at roots when it picks what to
// unload.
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
        // The batch is swapped out first, so objects that an OnDestroy hook adds go into an empty
        // list and are taken by the next round.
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
    // Memory is released only after all hooks have run, so pointers to retired objects stay valid
    // during the loop above.
    FreeRetired();
}

void World::RetireObjects(std::vector<GameObject*>& roots, bool callHooks) {
    for (size_t r = 0; r < roots.size(); ++r) {
        GameObject* root = roots[r];
        // A prototype never has live_ set, so its destroying_ flag tells whether it has been dealt
        // with.
        bool gone = root->prototype_ ? root->destroying_ : !root->live_;
        if (gone) continue;  // already gone with an ancestor
        walk_.clear();
        CollectSubtree(*root, walk_);
        // A copy is needed because a hook that calls Destroy reuses walk_ through MarkDestroying.
        std::vector<GameObject*> subtree(walk_);
        for (GameObject* o : subtree) o->destroying_ = true;
        if (callHooks) {
            // Every component of the subtree gets its OnDisable before the first OnDestroy runs,
            // so no OnDestroy meets a neighbour that is still enabled.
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
        // Only the root is unlinked from its parent. Links inside the subtree need no care, as
        // both ends are freed together.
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
        // The handle leaves the table while the component still exists, since the erase below
        // frees it.
        table_.Remove(c->handle_);
        auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
        if (it != comps.end()) comps.erase(it);
    }
    retiredComponents_.clear();
    for (GameObject* o : retiredObjects_) {
        for (auto& c : o->components_) table_.Remove(c->handle_);
        table_.Remove(o->handle_);
        size_t idx = o->ownedIndex_;
        // The last entry fills the gap, so removal costs the same for any position. With five
        // objects and idx 1, entry 4 moves to slot 1 and records 1 as its ownedIndex_, and then
        // the empty slot 4 is popped.
        if (idx != owned_.size() - 1) {
            owned_[idx] = std::move(owned_.back());
            owned_[idx]->ownedIndex_ = idx;
        }
        owned_.pop_back();  // frees the object and its components
    }
    retiredObjects_.clear();
}
}  // namespace eng

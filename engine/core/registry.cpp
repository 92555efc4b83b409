/*
 * Stores component types and their named operations for lookup by name or type, and fits message
 * arguments to what an operation takes. Registration fills the tables through Insert and Add,
 * after which Find only reads them. The indexes hold pointers or positions into the owning
 * vectors, whose entries are never removed.
 */
#include "engine/core/registry.h"

namespace eng {

// The enumerator's integer value is the index, so the names must stay in the order of ArgKind.
const char* ArgKindName(ArgKind k) {
    static const char* const kNames[] = {"nothing", "int", "float", "flag", "text", "vector3", "object"};
    return kNames[int(k)];
}

void MethodTable::Add(MethodInfo m) {
    if (auto it = index_.find(m.name); it != index_.end()) {
        list_[it->second] = std::move(m);  // a subclass's registration replaces its base's
        return;
    }
    index_.emplace(m.name, list_.size());
    list_.push_back(std::move(m));
}

// The pointer aims into list_, and an Add that grows the list invalidates it, so keep one only
// after registration is finished.
const MethodInfo* MethodTable::Find(std::string_view name) const {
    auto it = index_.find(name);
    return it == index_.end() ? nullptr : &list_[it->second];
}

// A repeated name drops t and returns the first entry.
ComponentType& Registry::Insert(std::unique_ptr<ComponentType> t) {
    if (auto it = byName_.find(t->name); it != byName_.end()) {
        assert(it->second->type == t->type && "two component types registered under one name");
        return *it->second;
    }
    ComponentType& ref = *t;
    byName_.emplace(ref.name, &ref);
    byType_.emplace(ref.type, &ref);
    types_.push_back(std::move(t));
    return ref;
}

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void Registry::AddClassReset(std::function<void()> reset) {
    reset();
    resets_.push_back(std::move(reset));
}

void Registry::ResetClassValues() const {
    for (auto& r : resets_) r();
}

}  // namespace eng

namespace eng {

bool ConvertArg(const Arg& in, ArgKind want, Arg& out) {
    ArgKind have = KindOf(in);
    if (want == ArgKind::None) {
        out = std::monostate{};
        return true;
    }
    if (have == want) {
        out = in;
        return true;
    }
    // The only conversion between two real values: 3 becomes 3.0f, while a float offered for an
    // int returns false and leaves out untouched.
    if (want == ArgKind::Float && have == ArgKind::Int) {
        out = float(std::get<int>(in));
        return true;
    }
    if (have != ArgKind::None) return false;
    switch (want) {
        case ArgKind::Int: out = 0; break;
        case ArgKind::Float: out = 0.0f; break;
        case ArgKind::Bool: out = false; break;
        case ArgKind::String: out = std::string(); break;
        case ArgKind::Vec3: out = Vec3(0); break;
        case ArgKind::Object: out = Ref<GameObject>(); break;
        case ArgKind::None: break;
    }
    return true;
}

}  // namespace eng

#pragma once
// Assets (clips, sounds, textures, materials, meshes, skins...) and object templates.
//
// Data refers to them as "<kind>:<name>", e.g. "clip:hero/attack1", and to templates
// as "template:monsters/Slime". Each engine area registers the kinds it owns with
// a loader; an asset is loaded on first use and lives as long as its world.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace eng {

class GameObject;
class World;

class Asset {
public:
    virtual ~Asset() = default;
    std::string name;  // as data names it, without the kind prefix
};

// A reference to an asset of kind A (A::kKind is its prefix in data). The asset is
// owned by the world's registry and outlives every reference to it.
template <class A>
class AssetRef {
public:
    AssetRef() = default;
    AssetRef(const A* a) : ptr_(a) {}
    const A* get() const { return ptr_; }
    const A* operator->() const { return ptr_; }
    const A& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    friend bool operator==(const AssetRef&, const AssetRef&) = default;
    static const TypeInfo& ReflectType();

private:
    const A* ptr_ = nullptr;
};

class Assets {
public:
    // Loads the asset `name` of this kind; throws LoadError (through ctx) when it cannot.
    using Loader = std::function<std::unique_ptr<Asset>(std::string_view name, LoadContext& ctx)>;

    explicit Assets(World& world) : world_(world) {}
    void RegisterKind(std::string kind, Loader loader);
    bool HasKind(std::string_view kind) const;

    // The asset, loading it on first use. Fails through ctx when missing or broken.
    const Asset& Get(std::string_view kind, std::string_view name, LoadContext& ctx);
    // The same outside a file load: null with a log line when it cannot be had.
    const Asset* TryGet(std::string_view kind, std::string_view name);
    template <class A>
    const A* TryGet(std::string_view name) {
        return dynamic_cast<const A*>(TryGet(A::kKind, name));
    }
    // Adds an asset made by code (primitive meshes, generated clips).
    const Asset& Add(const std::string& kind, std::unique_ptr<Asset> asset);

private:
    struct Kind {
        std::string name;
        Loader loader;
        std::vector<std::unique_ptr<Asset>> loaded;
    };
    Kind* FindKind(std::string_view kind);
    World& world_;
    std::vector<Kind> kinds_;
};

namespace detail {
struct TemplateEntry {
    std::string path;
    Ref<GameObject> root;  // set once the file has loaded
    std::string error;     // why it could not be loaded, if it could not
};
}  // namespace detail

// A reference to an object template: the root of a prototype hierarchy that
// Instantiate copies. Prototypes are never live: they get no hooks and are not
// found by lookups. Templates may refer to each other in cycles (a monster and
// its corpse): a reference taken while its file loads resolves once it has.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(const detail::TemplateEntry* entry) : entry_(entry) {}
    GameObject* get() const;
    explicit operator bool() const { return get() != nullptr; }
    const std::string& path() const;
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.entry_ == b.entry_; }

private:
    const detail::TemplateEntry* entry_ = nullptr;
};

class Templates {
public:
    explicit Templates(World& world) : world_(world) {}
    // The template at content/templates/<path>.json, loading it on first use.
    // Fails through ctx when it is missing or broken.
    TemplateRef Get(std::string_view path, LoadContext& ctx);
    // The same outside a file load: null with a log line when it cannot be had.
    TemplateRef TryGet(std::string_view path);
    // A template made from a JSON text (tests, tools); replaces none.
    TemplateRef AddFromJson(const std::string& path, std::string_view json);

private:
    TemplateRef Load(const std::string& path, const std::string& file, const std::string* text, LoadContext* parent);
    World& world_;
    std::vector<std::unique_ptr<detail::TemplateEntry>> entries_;
};

namespace detail {
void LoadAssetRef(const Asset*& out, std::string_view kind, const Json& j, LoadContext& ctx);
void SaveAssetRef(const Asset* a, std::string_view kind, Json& out);
void LoadTemplateRef(TemplateRef& out, const Json& j, LoadContext& ctx);
void SaveTemplateRef(const TemplateRef& t, Json& out);

template <class A>
class AssetRefType final : public TypeInfo {
public:
    AssetRefType() : TypeInfo(TypeKind::AssetRef, A::kKind) {}
    void Load(void* v, const Json& j, LoadContext& ctx) const override {
        const Asset* a = nullptr;
        LoadAssetRef(a, A::kKind, j, ctx);
        const A* typed = dynamic_cast<const A*>(a);
        if (a && !typed) ctx.Fail(std::string("not a ") + A::kKind);
        *static_cast<AssetRef<A>*>(v) = AssetRef<A>(typed);
    }
    void Save(const void* v, Json& out) const override {
        SaveAssetRef(static_cast<const AssetRef<A>*>(v)->get(), A::kKind, out);
    }
    void Copy(void* d, const void* s) const override {
        *static_cast<AssetRef<A>*>(d) = *static_cast<const AssetRef<A>*>(s);
    }
};

}  // namespace detail

template <class A>
const TypeInfo& AssetRef<A>::ReflectType() {
    static const detail::AssetRefType<A> t;
    return t;
}

}  // namespace eng

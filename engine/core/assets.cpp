/*
 * Loads assets and templates by name on first request and returns the cached one afterwards.
 * Assets are kept per kind and made by that kind's registered loader; templates are object trees
 * built from JSON. Get reports trouble through the LoadContext, while TryGet catches the
 * LoadError, logs it and returns an empty result. The reflection functions at the end turn
 * references into prefixed strings and back, resolving them through the same Get calls.
 */
#include "engine/core/assets.h"

#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/core/world.h"

namespace eng {

// ---- Assets ---------------------------------------------------------------------------------

void Assets::RegisterKind(std::string kind, Loader loader) {
    // FindKind returns the first match, so a second kind of the same name would never be reached.
    assert(!FindKind(kind) && "asset kind registered twice");
    kinds_.push_back({std::move(kind), std::move(loader), {}});
}

bool Assets::HasKind(std::string_view kind) const {
    for (auto& k : kinds_)
        if (k.name == kind) return true;
    return false;
}

Assets::Kind* Assets::FindKind(std::string_view kind) {
    for (auto& k : kinds_)
        if (k.name == kind) return &k;
    return nullptr;
}

const Asset& Assets::Get(std::string_view kind, std::string_view name, LoadContext& ctx) {
    Kind* k = FindKind(kind);
    if (!k) ctx.Fail("no asset kind \"" + std::string(kind) + "\"");
    // The cache is searched before the name is checked, so assets put in by Add are found even
    // under names that are not content paths.
    for (auto& a : k->loaded)
        if (a->name == name) return *a;
    if (!IsSafeContentPath(name)) ctx.Fail("not an asset name: \"" + std::string(name) + "\"");
    std::unique_ptr<Asset> a = k->loader(name, ctx);
    if (!a) ctx.Fail("no " + std::string(kind) + " named \"" + std::string(name) + "\"");
    // The name is set here, not left to the loader, because later lookups compare it. An asset
    // joins the cache after a successful load, so a failed one is tried again on the next request.
    a->name = std::string(name);
    k->loaded.push_back(std::move(a));
    return *k->loaded.back();
}

const Asset* Assets::TryGet(std::string_view kind, std::string_view name) {
    LoadContext ctx(world_, std::string(kind) + ":" + std::string(name));
    try {
        return &Get(kind, name, ctx);
    } catch (const LoadError& e) {
        world_.log.Error(e.what());
        return nullptr;
    }
}

// The asset must already carry its name, which decides whether it replaces an existing one.
const Asset& Assets::Add(const std::string& kind, std::unique_ptr<Asset> asset) {
    Kind* k = FindKind(kind);
    assert(k && "asset kind not registered");
    for (auto& a : k->loaded)
        if (a->name == asset->name) {
            // Destroys the old asset, so pointers and references to it must not be used
            // afterwards.
            a = std::move(asset);  // replaces: data may be reloaded
            return *a;
        }
    k->loaded.push_back(std::move(asset));
    return *k->loaded.back();
}

// ---- Templates ---------------------------------------------------------------------------------

GameObject* TemplateRef::get() const { return entry_ ? entry_->root.get() : nullptr; }

const std::string& TemplateRef::path() const {
    // Static, so the returned reference stays valid when there is no entry.
    static const std::string kNone;
    return entry_ ? entry_->path : kNone;
}

TemplateRef Templates::Get(std::string_view path, LoadContext& ctx) {
    if (!IsSafeContentPath(path)) ctx.Fail("not a template name: \"" + std::string(path) + "\"");
    std::string p(path);
    return Load(p, "templates/" + p + ".json", nullptr, &ctx);
}

TemplateRef Templates::TryGet(std::string_view path) {
    LoadContext ctx(world_, "template:" + std::string(path));
    try {
        return Get(path, ctx);
    } catch (const LoadError& e) {
        world_.log.Error(e.what());
        return {};
    }
}

// If the path is already known, Load returns the existing entry and this text is ignored. Errors
// reach the caller as a LoadError, as there is no parent context.
TemplateRef Templates::AddFromJson(const std::string& path, std::string_view json) {
    std::string text(json);
    return Load(path, "template:" + path, &text, nullptr);
}

// A null `text` means the JSON is read from `file`; otherwise `file` just labels the errors.
TemplateRef Templates::Load(const std::string& path, const std::string& file, const std::string* text,
                            LoadContext* parent) {
    for (auto& e : entries_) {
        if (e->path != path) continue;
        // An earlier failure is repeated from its stored message, not retried. With a parent the
        // error is raised in the context of whoever asked.
        if (!e->error.empty()) {
            if (parent) parent->Fail(e->error);
            throw LoadError(e->error);
        }
        return TemplateRef(e.get());
    }
    auto entry = std::make_unique<detail::TemplateEntry>();
    entry->path = path;
    detail::TemplateEntry* raw = entry.get();
    // Entered before loading, so a template that refers to itself, directly or through others,
    // finds this entry and gets a reference with a still empty root instead of loading without
    // end. `raw` stays valid as the list grows, because the list holds pointers.
    entries_.push_back(std::move(entry));

    LoadContext ctx(world_, file);
    // Declared outside the try so the handler can discard objects made before the failure.
    LoadedObjects loaded;
    try {
        Json j = text ? ParseJson(*text, ctx) : ReadJsonFile(world_, file, parent);
        // Needed for roots.front() below, which expects a root object.
        if (!json::IsObject(j)) ctx.Fail("a template is one object");
        LoadObjects(world_, j, ctx, true, loaded);
    } catch (const LoadError& e) {
        // The entry stays: templates that refer to it keep a valid (null) reference.
        world_.DiscardUnwoken(loaded.all);
        raw->error = e.what();
        throw;
    }
    raw->root = Ref<GameObject>(loaded.roots.front());
    return TemplateRef(raw);
}

// ---- Reflection of asset and template references ------------------------------------------------

namespace detail {

void LoadAssetRef(const Asset*& out, std::string_view kind, const Json& j, LoadContext& ctx) {
    // Cleared first, so a JSON null or a failure leaves no stale pointer behind.
    out = nullptr;
    if (j.is_null()) return;
    std::string s = json::String(j, ctx);
    std::string prefix = std::string(kind) + ":";
    // rfind at position 0 tests for a prefix. For kind "audio", "audio:sfx/hit" passes and the 6
    // leading characters are cut, leaving "sfx/hit".
    if (s.rfind(prefix, 0) != 0) ctx.Fail("expected \"" + prefix + "name\" or null, found \"" + s + "\"");
    out = &ctx.world().assets().Get(kind, std::string_view(s).substr(prefix.size()), ctx);
}

void SaveAssetRef(const Asset* a, std::string_view kind, Json& out) {
    if (a) out = std::string(kind) + ":" + a->name;
    else out = nullptr;
}

void LoadTemplateRef(TemplateRef& out, const Json& j, LoadContext& ctx) {
    out = {};
    if (j.is_null()) return;
    std::string s = json::String(j, ctx);
    static constexpr std::string_view kPrefix = "template:";
    if (s.rfind(kPrefix, 0) != 0) ctx.Fail("expected \"template:path\" or null, found \"" + s + "\"");
    out = ctx.world().templates().Get(std::string_view(s).substr(kPrefix.size()), ctx);
}

// Goes by the path, not the root, so a reference whose template has no root yet is still saved by
// name.
void SaveTemplateRef(const TemplateRef& t, Json& out) {
    if (t.path().empty()) out = nullptr;
    else out = "template:" + t.path();
}

}  // namespace detail
}  // namespace eng

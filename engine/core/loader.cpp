/*
 * Turns JSON text into game objects in two passes. Text is parsed under size and depth limits,
 * then each entry is either built from nothing or copied from a template, and its own keys,
 * components and children are applied on top. References are gathered in the load context
 * meanwhile and resolved after the last entry, since one may point at an object further down.
 * ValidateContent drives the same machinery over the templates and build scenes, gathering errors
 * as text.
 */
#include "engine/core/loader.h"

#include <nlohmann/json.hpp>

#include "engine/core/limits.h"
#include "engine/core/world.h"

namespace eng {

Json ParseJson(std::string_view text, const LoadContext& ctx) {
    using limits::kArrayLength, limits::kNestingDepth, limits::kStringBytes;
    if (text.size() > limits::kFileBytes)
        ctx.Fail("the file is larger than " + std::to_string(limits::kFileBytes >> 20) + " MB");
    // The limits are checked as the parser goes, so nothing past them is ever built.
    auto check = [&ctx](int depth, Json::parse_event_t event, Json& parsed) {
        using E = Json::parse_event_t;
        // The parser passes the number of enclosing containers, so the outermost one arrives with
        // depth 0. The 64 permitted levels are 0 to 63, and a 65th arrives as 64 and fails.
        if ((event == E::object_start || event == E::array_start) && depth >= kNestingDepth)
            ctx.Fail("arrays and objects nested deeper than " + std::to_string(kNestingDepth) + " levels");
        if ((event == E::key || event == E::value) && parsed.is_string() &&
            parsed.get_ref<const std::string&>().size() > kStringBytes)
            ctx.Fail("a text longer than " + std::to_string(kStringBytes) + " bytes: " + json::Excerpt(parsed));
        // The element count is tested when the container closes; until then the file size tested
        // above bounds it.
        if ((event == E::array_end || event == E::object_end) && parsed.size() > kArrayLength)
            ctx.Fail("an array or object of more than " + std::to_string(kArrayLength) + " elements");
        // Returning true keeps the element. The callback never drops one silently: it either keeps
        // it or fails the whole parse.
        return true;
    };
    try {
        return Json::parse(text, check, true, /*ignore_comments=*/true);
    } catch (const Json::exception& e) {
        // Parse errors, and numbers no double holds ("1e400"). The parser quotes the
        // whole bad token, which may be any size.
        std::string what = e.what();
        // With kExcerptChars at 60, a message longer than 240 characters is cut to its first 240
        // plus the dots.
        if (what.size() > 4 * limits::kExcerptChars) what.replace(4 * limits::kExcerptChars, std::string::npos, "...");
        ctx.Fail("not valid JSON: " + what);
    }
}

Json ReadJsonFile(World& world, const std::string& path, const LoadContext* parent) {
    LoadContext ctx(world, path);
    // The parent serves only the messages about a bad or absent path, to point at the entry that
    // asked for the file. Parse errors are reported against the file itself through ctx.
    auto where = [&] { return parent ? parent->file() + ": " + parent->JsonPath() + ": " : std::string(); };
    if (!IsSafeContentPath(path)) throw LoadError(where() + "not a content path: \"" + path + "\"");
    auto text = world.files().Read(path);
    if (!text) throw LoadError(where() + path + ": no such file");
    return ParseJson(*text, ctx);
}

namespace {

// Performs one load. It holds references to the world, context and output lists, so these must
// outlive it. Load every root first, then call ResolveReferences, which looks names up in
// out_.roots.
class ObjectLoader {
public:
    ObjectLoader(World& world, LoadContext& ctx, bool prototypes, LoadedObjects& out)
        : world_(world), ctx_(ctx), prototypes_(prototypes), out_(out) {}

    // A null parent marks a root. Children come back through here, so a child entry may place a
    // template just as a root may.
    GameObject& Load(const Json& j, Transform* parent) {
        if (!j.is_object()) ctx_.Fail("expected an object");
        return j.contains("template") ? Place(j, parent) : Build(j, parent);
    }

    // Each entry writes through a pointer saved while fields were loaded, so the objects must
    // still exist. Clearing the list keeps a later load with the same context from writing through
    // those pointers again.
    void ResolveReferences() {
        for (PendingRef& p : ctx_.pendingRefs()) Resolve(p);
        ctx_.pendingRefs().clear();
    }

private:
    // Callers run this before creating anything from the entry, so a misspelled key fails before
    // its object or component exists. The scope adds the key to the path in the error.
    void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed) {
        for (auto& [key, value] : j.items()) {
            bool ok = false;
            for (auto a : allowed) ok = ok || key == a;
            if (!ok) {
                LoadContext::Scope s(ctx_, key);
                ctx_.Fail("unknown key \"" + key + "\"");
            }
        }
    }

    // Serves both new objects and template copies. An absent key leaves the object's present value
    // alone, which is how a copy keeps what its template set.
    void ApplyCommon(GameObject& o, const Json& j) {
        if (j.contains("name")) {
            LoadContext::Scope s(ctx_, "name");
            o.name = json::String(j["name"], ctx_);
        }
        if (j.contains("tag")) {
            LoadContext::Scope s(ctx_, "tag");
            o.SetTag(json::String(j["tag"], ctx_));
        }
        if (j.contains("layer")) {
            LoadContext::Scope s(ctx_, "layer");
            const Json& l = j["layer"];
            // A number that yields no whole value becomes -1 and fails the range test below. The
            // value stays 64 bits wide until after that test: narrowed first, 4294967296 would
            // turn into layer 0.
            const int64_t layer = l.is_number_integer() ? json::WholeNumber(l).value_or(-1)
                                                        : world_.LayerFromName(json::String(l, ctx_));
            if (layer < 0 || layer > 31) ctx_.Fail("unknown layer " + json::Excerpt(l));
            o.layer = int(layer);
        }
        if (j.contains("transform")) {
            LoadContext::Scope s(ctx_, "transform");
            const Json& t = j["transform"];
            if (!t.is_object()) ctx_.Fail("expected an object with position, rotation, scale");
            CheckKeys(t, {"position", "rotation", "scale"});
            Transform& tr = o.transform();
            // Reads one vector of the transform, or returns the fallback when the key is absent,
            // so an entry that gives only a position keeps its current scale.
            auto vec = [&](const char* key, Vec3 fallback) {
                if (!t.contains(key)) return fallback;
                LoadContext::Scope sk(ctx_, key);
                Vec3 v;
                TypeOf<Vec3>().Load(&v, t[key], ctx_);
                return v;
            };
            tr.SetLocalPosition(vec("position", tr.localPosition()));
            // Rotation is guarded separately because its fallback is zero degrees, not the current
            // rotation; without the test, an entry lacking the key would reset a template's
            // rotation.
            if (t.contains("rotation")) tr.SetLocalRotation(Euler(vec("rotation", Vec3(0))));
            tr.SetLocalScale(vec("scale", tr.localScale()));
        }
        if (j.contains("active")) {
            LoadContext::Scope s(ctx_, "active");
            if (!j["active"].is_boolean()) ctx_.Fail("expected true or false");
            o.SetActive(j["active"].get<bool>());
        }
    }

    GameObject& Build(const Json& j, Transform* parent) {
        CheckKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children"});
        // A placeholder that stays only if the entry has no name of its own.
        std::string name = "GameObject";
        GameObject& o = prototypes_ ? world_.CreatePrototype(name) : world_.CreateObject(name);
        // Recorded before the steps below can fail, so a half-built object is already in the list.
        // Parents precede their children, which are made by the recursion at the end.
        out_.all.push_back(&o);
        if (!parent) out_.roots.push_back(&o);
        else o.transform().SetParent(parent, false);
        ApplyCommon(o, j);
        LoadComponentsAndChildren(o, j);
        return o;
    }

    // "components" and "children" of an object entry, added after what it already has.
    void LoadComponentsAndChildren(GameObject& o, const Json& j) {
        if (j.contains("components")) {
            LoadContext::Scope s(ctx_, "components");
            const Json& comps = j["components"];
            size_t n = json::ArraySize(comps, ctx_);
            for (size_t i = 0; i < n; ++i) {
                LoadContext::Scope si(ctx_, i);
                LoadComponent(o, comps[i]);
            }
        }
        if (j.contains("children")) {
            LoadContext::Scope s(ctx_, "children");
            const Json& kids = j["children"];
            size_t n = json::ArraySize(kids, ctx_);
            for (size_t i = 0; i < n; ++i) {
                LoadContext::Scope si(ctx_, i);
                Load(kids[i], &o.transform());
            }
        }
    }

    void LoadComponent(GameObject& o, const Json& j) {
        if (!j.is_object() || !j.contains("type")) ctx_.Fail("a component is { \"type\": name, \"fields\": {...} }");
        CheckKeys(j, {"type", "enabled", "fields"});
        std::string typeName;
        {
            // The inner block ends this scope early, so that errors in the fields below are not
            // reported under "type".
            LoadContext::Scope s(ctx_, "type");
            typeName = json::String(j["type"], ctx_);
        }
        const ComponentType* type = world_.registry().Find(typeName);
        if (!type) {
            LoadContext::Scope s(ctx_, "type");
            ctx_.Fail("unknown component type \"" + typeName + "\"");
        }
        Component& c = o.AddComponent(*type);
        if (j.contains("enabled")) {
            LoadContext::Scope s(ctx_, "enabled");
            if (!j["enabled"].is_boolean()) ctx_.Fail("expected true or false");
            c.SetEnabled(j["enabled"].get<bool>());
        }
        if (j.contains("fields")) {
            LoadContext::Scope s(ctx_, "fields");
            // self gives the pointer that the field table works on, so both must come from the
            // same ComponentType.
            type->fields.Load(type->self(&c), j["fields"], ctx_);
        }
    }

    // Copies the template, then layers the entry over it: common keys, overrides, and last the
    // added components and children. Overrides run before the additions, so they match only
    // components that came with the template.
    GameObject& Place(const Json& j, Transform* parent) {
        CheckKeys(j, {"template", "name", "tag", "layer", "active", "transform", "override", "components", "children"});
        TemplateRef t;
        {
            LoadContext::Scope s(ctx_, "template");
            t = world_.templates().Get(json::String(j["template"], ctx_), ctx_);
        }
        GameObject* source = t.get();
        if (!source) {
            LoadContext::Scope s(ctx_, "template");
            ctx_.Fail("template \"" + t.path() + "\" places itself");
        }
        // The copy receives out_.all itself, so unlike Build only the roots list is filled here.
        GameObject& o = world_.CopyUnwoken(*source, parent, prototypes_, out_.all);
        if (!parent) out_.roots.push_back(&o);
        ApplyCommon(o, j);
        if (j.contains("override")) {
            LoadContext::Scope s(ctx_, "override");
            const Json& ov = j["override"];
            if (!ov.is_object()) ctx_.Fail("expected { \"ComponentType\": { fields } }");
            for (auto& [typeName, fields] : ov.items()) {
                LoadContext::Scope sk(ctx_, typeName);
                Component* target = nullptr;
                // The first component of that type is taken; with two of the same type on the
                // root, an override cannot reach the second.
                for (auto& c : o.components())
                    if (c->type().name == typeName) {
                        target = c.get();
                        break;
                    }
                if (!target) ctx_.Fail("the template's root has no " + typeName);
                target->type().fields.Load(target->type().self(target), fields, ctx_);
            }
        }
        LoadComponentsAndChildren(o, j);
        return o;
    }

    // Uses the path saved with the reference, because the context's scopes have moved on from that
    // field by the time references are resolved.
    [[noreturn]] void FailAt(const PendingRef& p, const std::string& msg) {
        throw LoadError(ctx_.file() + ": " + p.jsonPath + ": " + msg);
    }

    // Splits a path of the form root/child#Type:index. For "Arena/Gate#StatusC:1", comp is
    // "StatusC:1", rootName is "Arena", rest is "Gate", and the result is the second StatusC on
    // Gate. The views point into p.path, which must not change meanwhile.
    void Resolve(PendingRef& p) {
        std::string_view path = p.path;
        std::string_view comp;
        if (auto hash = path.find('#'); hash != std::string_view::npos) {
            comp = path.substr(hash + 1);
            path = path.substr(0, hash);
        }
        std::string_view rootName = path.substr(0, path.find('/'));
        // Without a slash rootName is the whole path and rest is empty, which selects the root
        // itself.
        std::string_view rest = rootName.size() < path.size() ? path.substr(rootName.size() + 1) : std::string_view();
        GameObject* root = nullptr;
        // The scan continues after a match to detect a second one. Roots may therefore share a
        // name as long as no reference uses it.
        for (GameObject* r : out_.roots) {
            if (r->name != rootName) continue;
            if (root) FailAt(p, "two objects are named \"" + std::string(rootName) + "\": the reference is ambiguous");
            root = r;
        }
        if (!root) FailAt(p, "no object \"" + std::string(rootName) + "\" in this file");
        Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
        if (!t) FailAt(p, "no object \"" + std::string(p.path) + "\" in this file");
        GameObject& target = t->gameObject();

        Object* found = nullptr;
        if (!comp.empty()) {
            std::string_view typeName = comp.substr(0, comp.find(':'));
            int index = 0;
            if (typeName.size() < comp.size()) {
                try {
                    // stoi throws both for text that is not a number and for one too large for an
                    // int; either becomes a LoadError with the path.
                    index = std::stoi(std::string(comp.substr(typeName.size() + 1)));
                } catch (...) {
                    FailAt(p, "bad component index in \"" + std::string(p.path) + "\"");
                }
            }
            // The index counts down only on components of the named type, because && skips the
            // decrement for others. Index 0 takes the first, 1 the second, and a negative index
            // matches none.
            for (auto& c : target.components())
                if (c->type().name == typeName && index-- == 0) {
                    found = c.get();
                    break;
                }
            if (!found) FailAt(p, "\"" + std::string(p.path) + "\" names no such component");
        } else if (p.accepts(&target)) {
            found = &target;
        } else {
            // No component was named and the field does not take the object itself, so the first
            // component it accepts is used.
            for (auto& c : target.components())
                if (p.accepts(c.get())) {
                    found = c.get();
                    break;
                }
        }
        // Needed above all for the "#Type" form, where the component was picked by name alone and
        // may not suit the field.
        if (!found || !p.accepts(found)) FailAt(p, "\"" + std::string(p.path) + "\" is not a " + p.wantedType);
        *p.target = found->handle();
    }

    World& world_;
    LoadContext& ctx_;
    bool prototypes_;
    LoadedObjects& out_;
};

}  // namespace

void LoadObjects(World& world, const Json& objects, LoadContext& ctx, bool prototypes, LoadedObjects& out) {
    // Declared first so that it is destroyed last: it covers the creation of all objects and the
    // resolving of references, and ends even when an exception leaves the function.
    World::WakeDeferral defer(world);
    ObjectLoader loader(world, ctx, prototypes, out);
    // A lone object is loaded without an index scope, so its error paths start at its own keys.
    if (objects.is_object()) {
        loader.Load(objects, nullptr);
    } else {
        size_t n = json::ArraySize(objects, ctx);
        for (size_t i = 0; i < n; ++i) {
            LoadContext::Scope s(ctx, i);
            loader.Load(objects[i], nullptr);
        }
    }
    loader.ResolveReferences();
}

std::vector<std::string> ValidateContent(World& world) {
    std::vector<std::string> errors;
    for (const std::string& file : world.files().List("templates", ".json")) {
        // Strips the folder and the five characters of ".json": "templates/monsters/Slime.json"
        // becomes "monsters/Slime", the form that Get is given.
        std::string path = file.substr(std::string("templates/").size());
        path.resize(path.size() - 5);
        LoadContext ctx(world, file);
        // Caught per file, so one broken template does not hide errors in the rest.
        try {
            world.templates().Get(path, ctx);
        } catch (const LoadError& e) {
            errors.push_back(e.what());
        }
    }
    for (const std::string& scene : world.buildScenes()) {
        size_t before = world.log.lines().size();
        if (!world.LoadScene(std::string_view(scene))) {
            auto lines = world.log.lines();
            // A scene reports failure by returning false, so the message is taken from the newest
            // log line.
            errors.push_back(lines.size() > before ? lines.back().text : "scene " + scene + " did not load");
        }
    }
    return errors;
}

}  // namespace eng

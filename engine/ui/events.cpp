/*
 * Fires widget events through two channels, bindings from scene data and listeners added at run
 * time, and converts the bindings to and from JSON. Loading resolves the component and operation
 * names to pointers and converts a given argument to the kind the operation takes, so firing only
 * has to find the component on the target. References to objects are kept as handles, which may
 * still be pending after a load and can be rewritten through a remap.
 */
#include "engine/ui/events.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace eng {

// ---- Listeners and bindings -------------------------------------------------------------

int UiEventBase::Add(std::function<void(const Arg&)> fn) {
    // Ids count up from 1 and are not reused after a removal, so an old id can't remove a later
    // listener.
    int id = nextId_++;
    listeners_.push_back(std::make_shared<Entry>(Entry{id, std::move(fn)}));
    return id;
}

void UiEventBase::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const std::shared_ptr<Entry>& e) { return e->id == id; });
}

void UiEventBase::RemoveAllListeners() { listeners_.clear(); }

void UiEventBase::CallListeners(const Arg& value) {
    // Listeners may add or remove listeners: call those listed when the event fired,
    // skipping any removed meanwhile.
    if (listeners_.empty()) return;
    // The copy shares ownership of the entries, so a listener that removes itself is not destroyed
    // while its function is still running.
    auto snapshot = listeners_;
    for (auto& e : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), e) != listeners_.end()) e->fn(value);
}

void UiEventBase::CallBindings(const Arg& value) const {
    for (const UiBinding& b : bindings) {
        GameObject* go = b.target.get();
        Component* target = nullptr;
        // Types are compared by address, so only the exact component type matches. If the object
        // carries two of them, the first gets the call.
        if (go)
            for (auto& c : go->components())
                if (&c->type() == b.component) {
                    target = c.get();
                    break;
                }
        // Reached both when the object is gone and when it no longer carries the component. The
        // other bindings still run.
        if (!target) {
            if (World* w = World::CurrentOrNull())
                w->log.Warning("Missing target of an interface event: " + b.component->name + "." + b.method->name);
            continue;
        }
        // The stored argument is used unless the binding passes the event's value. If that value
        // can't be converted, this binding is skipped without a log entry.
        Arg a = b.argument;
        if (b.passesEventValue && !ConvertArg(value, b.method->param, a)) continue;
        b.method->call(*target, a);
    }
}

// ---- Data -----------------------------------------------------------------------------------

namespace {

// Gives the handle inside a Ref, so that the load and remap helpers can write to it. The cast
// needs Ref to have standard layout and the exact size of a Handle; the assertion stops the build
// if that changes.
Handle& HandleOf(Ref<GameObject>& r) {
    static_assert(std::is_standard_layout_v<Ref<GameObject>> && sizeof(Ref<GameObject>) == sizeof(Handle));
    return *reinterpret_cast<Handle*>(&r);
}

// The JSON key under which an argument of this kind is saved. The keys must match the ones
// LoadBinding accepts, or saved data won't load again.
const char* ArgKey(ArgKind k) {
    switch (k) {
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::Bool: return "flag";
        case ArgKind::String: return "text";
        case ArgKind::Object: return "object";
        default: return "";
    }
}

// Presents an event to reflection as an array of bindings. valueKind_ is the kind of value the
// event carries, and decides whether a binding may leave out its argument.
class UiEventType final : public TypeInfo {
public:
    explicit UiEventType(ArgKind valueKind) : TypeInfo(TypeKind::Array, "interface event", true), valueKind_(valueKind) {}

    void Load(void* v, const Json& j, LoadContext& ctx) const override {
        auto& bindings = static_cast<UiEventBase*>(v)->bindings;
        bindings.clear();
        size_t n = json::ArraySize(j, ctx);
        // Without the reserve, a growing vector would move its entries and leave those pointers
        // dangling. For the same reason the vector must not be resized until the references are
        // resolved.
        bindings.reserve(n);  // pending references point into the entries
        for (size_t i = 0; i < n; ++i) {
            LoadContext::Scope s(ctx, i);
            // The entry is filled in the place where it will stay, because loading may record the
            // address of its target.
            bindings.emplace_back();
            LoadBinding(bindings.back(), j[i], ctx);
        }
    }

    void Save(const void* v, Json& out) const override {
        out = Json::array();
        for (const UiBinding& b : static_cast<const UiEventBase*>(v)->bindings) {
            Json o = Json::object();
            detail::SaveObjectRef(b.target.handle(), o["target"]);
            o["component"] = b.component->name;
            o["operation"] = b.method->name;
            // For a binding that passes the event's value the argument is left out, and that
            // absence makes Load set passesEventValue again.
            if (!b.passesEventValue && b.method->param != ArgKind::None) {
                // The key follows the operation's parameter, not the key first read: an int
                // converted for a float operation is saved as "float".
                Json& a = o[ArgKey(b.method->param)];
                std::visit(
                    [&](const auto& x) {
                        using X = std::decay_t<decltype(x)>;
                        if constexpr (std::is_same_v<X, Ref<GameObject>>) detail::SaveObjectRef(x.handle(), a);
                        else if constexpr (std::is_same_v<X, Vec3>) a = Json::array({x.x, x.y, x.z});
                        else if constexpr (!std::is_same_v<X, std::monostate>) a = x;
                    },
                    b.argument);
            }
            out.push_back(std::move(o));
        }
    }

    void Copy(void* d, const void* s) const override {
        static_cast<UiEventBase*>(d)->bindings = static_cast<const UiEventBase*>(s)->bindings;
    }

    // The target and an object argument both refer to objects, so both go through the map.
    // Remapping only the target would leave the argument pointing at the old object.
    void Remap(void* v, const RefRemap& map) const override {
        for (UiBinding& b : static_cast<UiEventBase*>(v)->bindings) {
            detail::RemapHandle(HandleOf(b.target), map);
            if (auto* obj = std::get_if<Ref<GameObject>>(&b.argument)) detail::RemapHandle(HandleOf(*obj), map);
        }
    }

    size_t Size(const void* v) const override { return static_cast<const UiEventBase*>(v)->bindings.size(); }

private:
    // Each step needs the one before: the component type to look up the operation, and the
    // operation's parameter kind to check the argument. The code relies on ctx.Fail not returning,
    // as the pointers are used right after their null checks.
    void LoadBinding(UiBinding& b, const Json& j, LoadContext& ctx) const {
        if (!j.is_object())
            ctx.Fail("expected { \"target\": \"obj:...\", \"component\": \"Type\", \"operation\": \"Name\" }");
        for (const char* key : {"target", "component", "operation"})
            if (!j.contains(key)) ctx.Fail(std::string("a binding needs \"") + key + "\"");
        std::string typeName, opName;
        {
            LoadContext::Scope s(ctx, "component");
            typeName = json::String(j["component"], ctx);
            b.component = ctx.world().registry().Find(typeName);
            if (!b.component) ctx.Fail("unknown component type \"" + typeName + "\"");
        }
        {
            LoadContext::Scope s(ctx, "operation");
            opName = json::String(j["operation"], ctx);
            b.method = b.component->methods.Find(opName);
            if (!b.method) ctx.Fail("unknown operation \"" + opName + "\" of " + typeName);
        }
        const ArgKind param = b.method->param;
        bool given = false;
        // Three required keys and one argument make four. An unknown key counts as well, and is
        // reported by the loop when it is the fourth.
        if (j.size() > 4) ctx.Fail("a binding takes at most one argument");
        for (auto& [key, value] : j.items()) {
            if (key == "target" || key == "component" || key == "operation") continue;
            LoadContext::Scope s(ctx, key);
            given = true;
            Arg in;
            if (key == "int") {
                // The JSON library reads 3.0 as a float, so it is refused here, while "float"
                // accepts both 3 and 3.0.
                if (!value.is_number_integer()) ctx.Fail("expected a whole number");
                in = value.get<int>();
            } else if (key == "float") {
                if (!value.is_number()) ctx.Fail("expected a number");
                in = value.get<float>();
            } else if (key == "flag") {
                if (!value.is_boolean()) ctx.Fail("expected true or false");
                in = value.get<bool>();
            } else if (key == "text") {
                in = json::String(value, ctx);
            } else if (key == "object") {
                in = Ref<GameObject>();
            } else {
                ctx.Fail("unknown field \"" + key + "\" of a binding (an argument is int, float, flag, text or object)");
            }
            if (param == ArgKind::None) ctx.Fail("operation " + opName + " takes no argument");
            // For "object", in is still an empty reference at this point: only its kind is checked
            // here.
            if (!ConvertArg(in, param, b.argument) || (KindOf(in) == ArgKind::None))
                ctx.Fail("operation " + opName + " takes " + ArgKindName(param) + ", not " + ArgKindName(KindOf(in)));
            // The reference is loaded into b.argument itself and not into in, which ends with this
            // pass of the loop while a pending reference keeps the address.
            if (key == "object")
                detail::LoadObjectRef(HandleOf(std::get<Ref<GameObject>>(b.argument)), value, ctx,
                                      [](Object* o) { return dynamic_cast<GameObject*>(o) != nullptr; },
                                      typeid(GameObject));
        }
        // Only the exact kind counts: on an event carrying a float, an operation taking a float
        // may omit the argument, but one taking an int must be given "int".
        if (!given && param != ArgKind::None) {
            if (param == valueKind_) b.passesEventValue = true;
            else ctx.Fail("operation " + opName + " takes " + ArgKindName(param) + ": give \"" + ArgKey(param) + "\"");
        }
        if (!given && param == ArgKind::None) b.argument = std::monostate{};

        LoadContext::Scope s(ctx, "target");
        // Copied to a local so that the check below captures the type by value and doesn't depend
        // on b.
        const ComponentType* type = b.component;
        detail::LoadObjectRef(
            HandleOf(b.target), j["target"], ctx,
            [type](Object* o) {
                auto* go = dynamic_cast<GameObject*>(o);
                if (!go) return false;
                for (auto& c : go->components())
                    if (&c->type() == type) return true;
                return false;
            },
            typeid(GameObject));
        // An empty handle is accepted if the newest pending reference is this target, to be
        // resolved later. Its wanted type then names the component too, so a failure can say what
        // was missing.
        if (!b.target.handle() && !ctx.pendingRefs().empty() && ctx.pendingRefs().back().target == &HandleOf(b.target))
            ctx.pendingRefs().back().wantedType = "object with " + typeName;
        else if (j["target"].is_null())
            ctx.Fail("a binding needs a target object");
    }

    ArgKind valueKind_;
};

}  // namespace

const TypeInfo& UiEventBase::MakeType(ArgKind valueKind) {
    // One type object for each kind, built on the first call and shared by all events of that
    // kind, so the returned reference stays valid. Kinds other than Float and String get kNone.
    static const UiEventType kNone(ArgKind::None), kFloat(ArgKind::Float), kString(ArgKind::String);
    return valueKind == ArgKind::Float ? kFloat : valueKind == ArgKind::String ? kString : kNone;
}

}  // namespace eng

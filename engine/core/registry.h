#pragma once
// The registry of component types: their names, fields, named operations and
// the hooks each type overrides. Registration is explicit: every engine area and
// every game subsystem has one Register function that lists its types.
//
//   ENG_COMPONENT(registry, StatusC);   // calls StatusC::Reflect(Reflector<StatusC>&)
#include <functional>
#include <tuple>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace eng {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <class V>
using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

struct MethodInfo {
    std::string name;
    ArgKind param = ArgKind::None;  // what it takes
    bool isRoutine = false;         // returns a Routine, started when called
    // Calls it (a routine is started); the argument is already converted to `param`.
    std::function<void(Component&, const Arg&)> call;
    // For a routine: makes it without starting it.
    std::function<Routine(Component&, const Arg&)> routine;
};

// Converts a message argument to what an operation takes: nothing gives the type's
// default, an int serves a float. False when the kinds do not fit.
bool ConvertArg(const Arg& in, ArgKind want, Arg& out);

class MethodTable {
public:
    void Add(MethodInfo m);
    const MethodInfo* Find(std::string_view name) const;
    const std::vector<MethodInfo>& all() const { return list_; }

private:
    std::vector<MethodInfo> list_;
    StringMap<size_t> index_;
};

struct ComponentType {
    std::string name;
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    void* (*self)(Component*) = nullptr;  // the component as its own type, for field access
    uint32_t hooks = 0;  // Hook bits the type overrides
    RecordInfo fields;
    MethodTable methods;

    bool Has(Hook h) const { return (hooks & h) != 0; }
};

namespace detail {
template <class T>
uint32_t DetectHooks() {
    uint32_t h = 0;
    // &T::X names the class that declares X: Component itself when T does not override it.
#define ENG_HOOK(fn, bit) \
    if constexpr (!std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>) h |= (bit);
    ENG_HOOK(Awake, kHookAwake)
    ENG_HOOK(OnEnable, kHookOnEnable)
    ENG_HOOK(OnDisable, kHookOnDisable)
    ENG_HOOK(Start, kHookStart)
    ENG_HOOK(FixedUpdate, kHookFixedUpdate)
    ENG_HOOK(Update, kHookUpdate)
    ENG_HOOK(LateUpdate, kHookLateUpdate)
    ENG_HOOK(OnGUI, kHookOnGUI)
    ENG_HOOK(OnTriggerEnter, kHookOnTriggerEnter)
    ENG_HOOK(OnTriggerStay, kHookOnTriggerStay)
    ENG_HOOK(OnTriggerExit, kHookOnTriggerExit)
    ENG_HOOK(OnCollisionEnter, kHookOnCollisionEnter)
    ENG_HOOK(OnControllerColliderHit, kHookOnControllerColliderHit)
    ENG_HOOK(OnDestroy, kHookOnDestroy)
#undef ENG_HOOK
    return h;
}

template <class... A>
using FirstOf = std::tuple_element_t<0, std::tuple<A...>>;

template <class P>
constexpr ArgKind ParamKind() {
    using V = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<V, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<V, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<V, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<V, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<V, Vec3>) return ArgKind::Vec3;
    else if constexpr (std::is_same_v<V, Ref<GameObject>>) return ArgKind::Object;
    else static_assert(sizeof(V) == 0, "unsupported operation parameter type");
}

// Calls an operation with the argument it takes (a function template of its own, so
// the branch an operation does not take is never compiled for it).
template <class T, class R, class C, class... A>
R CallOperation(R (C::*fn)(A...), Component& c, const Arg& a) {
    if constexpr (sizeof...(A) == 0) {
        return (static_cast<T&>(c).*fn)();
    } else {
        return (static_cast<T&>(c).*fn)(std::get<std::remove_cvref_t<FirstOf<A...>>>(a));
    }
}

}  // namespace detail

template <class T>
template <class C, class F>
Reflector<T>& Reflector<T>::Method(const char* name, F C::*fn) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Component, T>);
    assert(methods_ && "methods can only be registered on components");
    MethodInfo m;
    m.name = name;
    [&]<class R, class... A>(R (C::*)(A...)) {
        static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");
        static_assert(std::is_void_v<R> || std::is_same_v<R, Routine>, "an operation returns void or Routine");
        constexpr bool kRoutine = std::is_same_v<R, Routine>;
        m.isRoutine = kRoutine;
        auto invoke = [fn](Component& c, const Arg& a) -> R { return detail::CallOperation<T>(fn, c, a); };
        if constexpr (sizeof...(A) == 1) m.param = detail::ParamKind<std::remove_cvref_t<detail::FirstOf<A...>>>();
        if constexpr (kRoutine) {
            m.routine = invoke;
            m.call = [invoke](Component& c, const Arg& a) { c.StartRoutine(invoke(c, a)); };
        } else {
            m.call = invoke;
        }
    }(fn);
    methods_->Add(std::move(m));
    return *this;
}

// Registers a component type under its C++ name (written unqualified).
#define ENG_COMPONENT(registry, Type) (registry).Add<Type>(#Type)

class Registry {
public:
    template <class T>
    ComponentType& Add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto t = std::make_unique<ComponentType>();
        t->name = std::move(name);
        t->type = std::type_index(typeid(T));
        t->create = [] { return std::unique_ptr<Component>(new T()); };
        t->self = [](Component* c) -> void* { return static_cast<T*>(c); };
        t->hooks = detail::DetectHooks<T>();
        t->fields.name = t->name;
        Reflector<T> r(t->fields, &t->methods);
        if constexpr (requires { T::Reflect(r); }) T::Reflect(r);
        return Insert(std::move(t));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class T>
    const ComponentType& Get() const {
        const ComponentType* t = Find(std::type_index(typeid(T)));
        assert(t && "component type not registered");
        return *t;
    }
    const std::vector<std::unique_ptr<ComponentType>>& types() const { return types_; }

    // Class-wide (static) values of game types: the function resets them; it runs
    // now and whenever a new World is set up, so nothing leaks between worlds.
    void AddClassReset(std::function<void()> reset);
    void ResetClassValues() const;

private:
    ComponentType& Insert(std::unique_ptr<ComponentType> t);
    std::vector<std::unique_ptr<ComponentType>> types_;
    StringMap<ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::vector<std::function<void()>> resets_;
};

}  // namespace eng

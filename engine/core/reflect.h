#pragma once
// Reflection of data: the types a component field can have, and how each is
// loaded from JSON, copied when an object is cloned, remapped when references
// inside a cloned hierarchy move to the copies, and shown to the inspector.
//
// A field's type is described by TypeOf<V>(). Supported: int, float, bool,
// std::string, Vec2/3/4, Quat (Euler degrees in data), Color, Rect, enums (an
// ADL function EnumEntries(E) lists their names), std::vector<V>,
// std::array<V, N>, records (structs with a static Reflect(Reflector<R>&)),
// Ref<GameObject>, Ref<Component type>, TemplateRef, AssetRef<A>, LayerMask, Curve.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

using Json = nlohmann::json;
class World;
class GameObject;
class Component;
class Asset;

// A data file that cannot be loaded: the message names the file and JSON path.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Maps handles of an original hierarchy to those of its copy.
using RefRemap = std::unordered_map<uint64_t, Handle>;

// A reference by path inside the file being loaded, resolved once all its objects exist.
struct PendingRef {
    Handle* target;
    std::string path;      // "Root/Child", optionally "#Type" or "#Type:2"
    std::string jsonPath;  // where it was written, for the error message
    std::function<bool(Object*)> accepts;
    std::string wantedType;
};

// State of one file being loaded.
class LoadContext {
public:
    LoadContext(World& world, std::string file) : world_(world), file_(std::move(file)) {}
    World& world() const { return world_; }
    const std::string& file() const { return file_; }

    [[noreturn]] void Fail(std::string_view message) const;
    std::string JsonPath() const;

    // Scope of one JSON path segment, for error messages.
    class Scope {
    public:
        Scope(LoadContext& ctx, std::string segment) : ctx_(ctx) { ctx_.path_.push_back(std::move(segment)); }
        Scope(LoadContext& ctx, size_t index) : Scope(ctx, std::to_string(index)) {}
        ~Scope() { ctx_.path_.pop_back(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LoadContext& ctx_;
    };

    std::vector<PendingRef>& pendingRefs() { return pending_; }
    bool allowsObjectRefs = true;  // false where no object hierarchy is being loaded

private:
    World& world_;
    std::string file_;
    std::vector<std::string> path_;
    std::vector<PendingRef> pending_;
};

// Small JSON accessors, so headers need only the JSON declarations.
namespace json {
bool IsNull(const Json& j);
bool IsArray(const Json& j);
bool IsObject(const Json& j);
bool IsString(const Json& j);
size_t ArraySize(const Json& j, LoadContext& ctx);  // fails unless j is an array
const Json& At(const Json& j, size_t i);
std::string String(const Json& j, LoadContext& ctx);  // fails unless j is a string
// A whole number that fits 64 bits; empty for anything else.
std::optional<int64_t> WholeNumber(const Json& j);
// A short text of a value for an error message, however large the value.
std::string Excerpt(const Json& j);
Json& PushBack(Json& array);                          // makes array an array, appends null
void SetString(Json& out, std::string_view s);
void SetArray(Json& out);
}  // namespace json

enum class TypeKind {
    Int, Float, Bool, String, Vec2, Vec3, Vec4, Quat, Color, Rect, Enum,
    Array, Record, ObjectRef, ComponentRef, TemplateRef, AssetRef, LayerMask, Curve
};

class RecordInfo;

class TypeInfo {
public:
    TypeInfo(TypeKind kind, std::string name, bool hasRefs = false)
        : kind(kind), name(std::move(name)), hasRefs(hasRefs) {}
    virtual ~TypeInfo() = default;
    virtual void Load(void* value, const Json& j, LoadContext& ctx) const = 0;
    virtual void Save(const void* value, Json& out) const = 0;
    virtual void Copy(void* dst, const void* src) const = 0;
    virtual void Remap(void* value, const RefRemap& map) const {}

    // Introspection: records have fields; arrays have elements; enums have names.
    virtual const RecordInfo* record() const { return nullptr; }
    virtual const TypeInfo* element() const { return nullptr; }
    virtual size_t Size(const void* value) const { return 0; }
    virtual void* At(void* value, size_t i) const { return nullptr; }

    const TypeKind kind;
    const std::string name;
    const bool hasRefs;  // true when Remap has anything to do
};

struct FieldInfo {
    std::string name;
    const TypeInfo* type;
    std::function<void*(void*)> access;  // the field's address inside its owner
};

// The fields of a record or component, in declaration order.
class RecordInfo {
public:
    std::string name;
    std::vector<FieldInfo> fields;
    bool hasRefs = false;

    const FieldInfo* Find(std::string_view fieldName) const;
    // Loads the keys of a JSON object; an unknown key is an error.
    void Load(void* owner, const Json& j, LoadContext& ctx) const;
    void Save(const void* owner, Json& out) const;
    void Copy(void* dst, const void* src) const;
    void Remap(void* owner, const RefRemap& map) const;
};

template <class T>
class Reflector;

// ---- Type descriptions -------------------------------------------------------------

template <class V>
const TypeInfo& TypeOf();

template <class E>
struct EnumEntry {
    const char* name;
    E value;
};

namespace detail {
template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E e) { EnumEntries(e); };

template <class R>
concept ReflectedRecord = std::is_class_v<R> && requires(Reflector<R>& r) { R::Reflect(r); };

template <class V>
struct IsVector : std::false_type {};
template <class V>
struct IsVector<std::vector<V>> : std::true_type {
    using Element = V;
};
template <class V>
struct IsStdArray : std::false_type {};
template <class V, size_t N>
struct IsStdArray<std::array<V, N>> : std::true_type {
    using Element = V;
};
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

// Non-template parts of the generic descriptions, defined in reflect.cpp.
int LoadEnumValue(const Json& j, LoadContext& ctx, std::span<const std::pair<const char*, int>> entries,
                  const std::string& enumName);
void SaveEnumValue(Json& out, int value, std::span<const std::pair<const char*, int>> entries);
void LoadObjectRef(Handle& h, const Json& j, LoadContext& ctx, std::function<bool(Object*)> accepts,
                   const std::type_info& wanted);
void SaveObjectRef(Handle h, Json& out);
void RemapHandle(Handle& h, const RefRemap& map);

template <class E>
class EnumType final : public TypeInfo {
public:
    EnumType() : TypeInfo(TypeKind::Enum, "enum") {
        for (auto& e : EnumEntries(E{})) entries.emplace_back(e.name, int(e.value));
    }
    void Load(void* v, const Json& j, LoadContext& ctx) const override {
        *static_cast<E*>(v) = E(LoadEnumValue(j, ctx, entries, name));
    }
    void Save(const void* v, Json& out) const override {
        SaveEnumValue(out, int(*static_cast<const E*>(v)), entries);
    }
    void Copy(void* d, const void* s) const override { *static_cast<E*>(d) = *static_cast<const E*>(s); }
    std::vector<std::pair<const char*, int>> entries;
};

template <class Container, class V>
class ArrayType final : public TypeInfo {
public:
    ArrayType() : TypeInfo(TypeKind::Array, "array", TypeOf<V>().hasRefs), elem_(TypeOf<V>()) {}
    void Load(void* v, const Json& j, LoadContext& ctx) const override {
        auto& c = *static_cast<Container*>(v);
        size_t n = json::ArraySize(j, ctx);
        if constexpr (IsVector<Container>::value) {
            c.resize(n);
        } else if (n > c.size()) {
            ctx.Fail("at most " + std::to_string(c.size()) + " entries allowed");
        }
        for (size_t i = 0; i < n; ++i) {
            LoadContext::Scope s(ctx, i);
            elem_.Load(&c[i], json::At(j, i), ctx);
        }
    }
    void Save(const void* v, Json& out) const override {
        json::SetArray(out);
        for (auto& e : *static_cast<const Container*>(v)) elem_.Save(&e, json::PushBack(out));
    }
    void Copy(void* d, const void* s) const override {
        *static_cast<Container*>(d) = *static_cast<const Container*>(s);
    }
    void Remap(void* v, const RefRemap& map) const override {
        if (!hasRefs) return;
        for (auto& e : *static_cast<Container*>(v)) elem_.Remap(&e, map);
    }
    const TypeInfo* element() const override { return &elem_; }
    size_t Size(const void* v) const override { return static_cast<const Container*>(v)->size(); }
    void* At(void* v, size_t i) const override { return &(*static_cast<Container*>(v))[i]; }

private:
    const TypeInfo& elem_;
};

template <class R>
class RecordType final : public TypeInfo {
public:
    RecordType() : RecordType(Build()) {}
    explicit RecordType(RecordInfo info)
        : TypeInfo(TypeKind::Record, "record", info.hasRefs), info_(std::move(info)) {}
    void Load(void* v, const Json& j, LoadContext& ctx) const override { info_.Load(v, j, ctx); }
    void Save(const void* v, Json& out) const override { info_.Save(v, out); }
    void Copy(void* d, const void* s) const override { *static_cast<R*>(d) = *static_cast<const R*>(s); }
    void Remap(void* v, const RefRemap& map) const override { info_.Remap(v, map); }
    const RecordInfo* record() const override { return &info_; }

private:
    static RecordInfo Build();
    RecordInfo info_;
};

template <class T>
class RefType final : public TypeInfo {
public:
    RefType()
        : TypeInfo(std::is_same_v<T, GameObject> ? TypeKind::ObjectRef : TypeKind::ComponentRef, "ref", true) {}
    void Load(void* v, const Json& j, LoadContext& ctx) const override {
        static_assert(std::is_standard_layout_v<Ref<T>> && sizeof(Ref<T>) == sizeof(Handle));
        LoadObjectRef(*reinterpret_cast<Handle*>(v), j, ctx,
                      [](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, typeid(T));
    }
    void Save(const void* v, Json& out) const override { SaveObjectRef(static_cast<const Ref<T>*>(v)->handle(), out); }
    void Copy(void* d, const void* s) const override { *static_cast<Ref<T>*>(d) = *static_cast<const Ref<T>*>(s); }
    void Remap(void* v, const RefRemap& map) const override {
        Handle h = static_cast<Ref<T>*>(v)->handle();
        RemapHandle(h, map);
        *static_cast<Ref<T>*>(v) = Ref<T>::FromHandle(h);
    }
};

// Plain values whose description lives in reflect.cpp.
template <class V>
const TypeInfo& BuiltinType();
}  // namespace detail

template <class V>
const TypeInfo& TypeOf() {
    if constexpr (requires { V::ReflectType(); }) {
        return V::ReflectType();
    } else if constexpr (detail::ReflectedEnum<V>) {
        static const detail::EnumType<V> t;
        return t;
    } else if constexpr (detail::IsVector<V>::value) {
        static const detail::ArrayType<V, typename detail::IsVector<V>::Element> t;
        return t;
    } else if constexpr (detail::IsStdArray<V>::value) {
        static const detail::ArrayType<V, typename detail::IsStdArray<V>::Element> t;
        return t;
    } else if constexpr (detail::IsRef<V>::value) {
        static const detail::RefType<typename detail::IsRef<V>::Target> t;
        return t;
    } else if constexpr (detail::ReflectedRecord<V>) {
        static const detail::RecordType<V> t;
        return t;
    } else {
        return detail::BuiltinType<V>();
    }
}

// Registers fields (and, for components, methods) of a record or component type.
// Fields are listed once, in declaration order; ENG_FIELDS below names them.
class MethodTable;

template <class T>
class Reflector {
public:
    using Type = T;
    explicit Reflector(RecordInfo& info, MethodTable* methods = nullptr) : info_(info), methods_(methods) {}

    template <class C, class V>
    Reflector& Field(const char* name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        const TypeInfo& t = TypeOf<V>();
        info_.fields.push_back({name, &t, [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
        info_.hasRefs = info_.hasRefs || t.hasRefs;
        return *this;
    }

    // A named operation of a component: reached by messages, Invoke, routines by name
    // and interface bindings. Signatures: void or Routine, with no argument or one of
    // int, float, bool, std::string, Vec3, Ref<GameObject>. Defined in registry.h.
    template <class C, class F>
    Reflector& Method(const char* name, F C::*fn);

    RecordInfo& info() { return info_; }

private:
    RecordInfo& info_;
    MethodTable* methods_;
};

// Binding macros: each field or operation is named from its C++ name, so the data
// name is written once. ENG_FIELDS(r, level, atk, def) registers r.Field("level",
// &T::level) and so on, in the order given; ENG_METHODS(r, OnDamage, Heal) the same
// for operations. Any number of names (up to 256 in one call).
#define ENG_FIELDS(r, ...) (r) ENG_DETAIL_FOR_EACH(ENG_DETAIL_FIELD, r, __VA_ARGS__)
#define ENG_METHODS(r, ...) (r) ENG_DETAIL_FOR_EACH(ENG_DETAIL_METHOD, r, __VA_ARGS__)

#define ENG_DETAIL_FIELD(r, name) .Field(#name, &std::remove_reference_t<decltype(r)>::Type::name)
#define ENG_DETAIL_METHOD(r, name) .Method(#name, &std::remove_reference_t<decltype(r)>::Type::name)

// Applies macro(ctx, x) to every x: each rescan of ENG_DETAIL_EXPAND unrolls one more step.
#define ENG_DETAIL_FOR_EACH(macro, ctx, ...) \
    __VA_OPT__(ENG_DETAIL_EXPAND(ENG_DETAIL_FOR_EACH_STEP(macro, ctx, __VA_ARGS__)))
#define ENG_DETAIL_FOR_EACH_STEP(macro, ctx, x, ...) \
    macro(ctx, x) __VA_OPT__(ENG_DETAIL_FOR_EACH_AGAIN ENG_DETAIL_PARENS(macro, ctx, __VA_ARGS__))
#define ENG_DETAIL_FOR_EACH_AGAIN() ENG_DETAIL_FOR_EACH_STEP
#define ENG_DETAIL_PARENS ()
#define ENG_DETAIL_EXPAND(...) ENG_DETAIL_X4(ENG_DETAIL_X4(ENG_DETAIL_X4(ENG_DETAIL_X4(__VA_ARGS__))))
#define ENG_DETAIL_X4(...) ENG_DETAIL_X3(ENG_DETAIL_X3(ENG_DETAIL_X3(ENG_DETAIL_X3(__VA_ARGS__))))
#define ENG_DETAIL_X3(...) ENG_DETAIL_X2(ENG_DETAIL_X2(ENG_DETAIL_X2(ENG_DETAIL_X2(__VA_ARGS__))))
#define ENG_DETAIL_X2(...) ENG_DETAIL_X1(ENG_DETAIL_X1(ENG_DETAIL_X1(ENG_DETAIL_X1(__VA_ARGS__))))
#define ENG_DETAIL_X1(...) __VA_ARGS__

template <class R>
RecordInfo detail::RecordType<R>::Build() {
    RecordInfo info;
    Reflector<R> r(info);
    R::Reflect(r);
    return info;
}

// A set of layers, as a bit mask. Data: a number, or an array of layer names.
struct LayerMask {
    uint32_t bits = 0;
    bool Contains(int layer) const { return (bits >> layer) & 1u; }
    static LayerMask All() { return {~0u}; }
    friend bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace eng

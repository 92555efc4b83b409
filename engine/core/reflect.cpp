/*
 * Moves values between JSON and C++ memory through type descriptors that work on untyped pointers.
 * A record walks its fields and hands each to that field's type, which checks the JSON, converts
 * it and writes it in place; saving takes the same path backwards. Bad input ends in
 * LoadContext::Fail, which throws with the file and the JSON path built up by the nested Scope
 * objects. Object references are not resolved while loading: they are queued with the address of
 * the handle to fill, so that memory has to stay where it is until the queue has been worked
 * through.
 */
#include "engine/core/reflect.h"

#include <cxxabi.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/assets.h"
#include "engine/core/limits.h"
#include "engine/core/world.h"

namespace eng {

// ---- LoadContext ---------------------------------------------------------------

std::string LoadContext::JsonPath() const {
    // Each part gets a leading slash, so the parts "a" and "0" give "/a/0", and an empty path
    // gives "/".
    std::string p;
    for (auto& s : path_) p += "/" + s;
    return p.empty() ? "/" : p;
}

// Throws and does not return, so the code after a failed check can rely on the check having
// passed.
void LoadContext::Fail(std::string_view message) const {
    throw LoadError(file_ + ": " + JsonPath() + ": " + std::string(message));
}

// ---- JSON accessors --------------------------------------------------------------

namespace json {
bool IsNull(const Json& j) { return j.is_null(); }
bool IsArray(const Json& j) { return j.is_array(); }
bool IsObject(const Json& j) { return j.is_object(); }
bool IsString(const Json& j) { return j.is_string(); }
size_t ArraySize(const Json& j, LoadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected an array, found " + std::string(j.type_name()));
    return j.size();
}
// The index is not checked, and reading past the end of a const array is undefined, so bound it
// with ArraySize first.
const Json& At(const Json& j, size_t i) { return j[i]; }
std::string String(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected text, found " + std::string(j.type_name()));
    return j.get<std::string>();
}
// The library stores signed and unsigned integers separately. An unsigned value above INT64_MAX
// would turn negative in an int64_t, so it gives nullopt, as do non-numbers and numbers written
// with a fraction, even 1.0.
std::optional<int64_t> WholeNumber(const Json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > uint64_t(INT64_MAX)) return std::nullopt;
        return int64_t(u);
    }
    if (j.is_number_integer()) return j.get<int64_t>();
    return std::nullopt;
}

namespace {
// Writes j until `room` characters are used; containers stop descending once it is spent.
void AppendExcerpt(const Json& j, std::string& out, size_t room) {
    // The limit applies to the whole of out, not to this value alone, which is why nested calls
    // pass room on unchanged.
    if (out.size() >= room) return;
    if (!j.is_structured()) {
        const std::string text = j.is_string() && j.get_ref<const std::string&>().size() > room
                                     ? Json(j.get_ref<const std::string&>().substr(0, room)).dump()
                                     : j.dump();
        out += text;
        return;
    }
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && out.size() < room; ++it, first = false) {
        if (!first) out += ", ";
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        AppendExcerpt(*it, out, room);
    }
    out += j.is_array() ? ']' : '}';
}
}  // namespace

std::string Excerpt(const Json& j) {
    std::string out;
    AppendExcerpt(j, out, limits::kExcerptChars);
    // The text can overshoot the limit, because a scalar or key is appended whole and open
    // brackets are still closed. After the cut it is at most kExcerptChars + 3 bytes long.
    if (out.size() > limits::kExcerptChars) out.replace(limits::kExcerptChars, std::string::npos, "...");
    return out;
}

// A value that is not yet an array, such as a fresh null, is replaced by an empty one, losing what
// it held. The returned reference is to the new null element; fill it before the next push, which
// may move the elements.
Json& PushBack(Json& array) {
    if (!array.is_array()) array = Json::array();
    array.push_back(nullptr);
    return array.back();
}
void SetString(Json& out, std::string_view s) { out = std::string(s); }
void SetArray(Json& out) { out = Json::array(); }
}  // namespace json

// ---- Records ----------------------------------------------------------------------

const FieldInfo* RecordInfo::Find(std::string_view fieldName) const {
    for (auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// Only keys present in the JSON are loaded, so an omitted field keeps the value the owner already
// has. An unknown key is an error, because a misspelt name would otherwise leave a default in
// place unnoticed. A failure part of the way through leaves the earlier fields written.
void RecordInfo::Load(void* owner, const Json& j, LoadContext& ctx) const {
    if (!j.is_object()) ctx.Fail("expected an object of " + name + " fields, found " + std::string(j.type_name()));
    for (auto& [key, value] : j.items()) {
        // Opened before the lookup so that the error for an unknown field also carries its key in
        // the path.
        LoadContext::Scope s(ctx, key);
        const FieldInfo* f = Find(key);
        if (!f) ctx.Fail("unknown field \"" + key + "\" of " + (name.empty() ? "record" : name));
        f->type->Load(f->access(owner), value, ctx);
    }
}

// Every field is written, including those still at their defaults. The accessor takes a mutable
// pointer, hence the const_cast, but the types receive it as const.
void RecordInfo::Save(const void* owner, Json& out) const {
    out = Json::object();
    for (auto& f : fields) f.type->Save(f.access(const_cast<void*>(owner)), out[f.name]);
}

void RecordInfo::Copy(void* dst, const void* src) const {
    for (auto& f : fields) f.type->Copy(f.access(dst), f.access(const_cast<void*>(src)));
}

void RecordInfo::Remap(void* owner, const RefRemap& map) const {
    // The flag saves walking records that hold no references. It has to be true for a record with
    // even one such field, or a copy would keep its old handles.
    if (!hasRefs) return;
    for (auto& f : fields)
        if (f.type->hasRefs) f.type->Remap(f.access(owner), map);
}

// ---- Built-in value types -----------------------------------------------------------

namespace detail {
namespace {

float Number(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + std::string(j.type_name()));
    const double d = j.get<double>();
    // Written as a negated comparison so that NaN fails too. 1e39 is a valid double but lies above
    // FLT_MAX, about 3.4e38, and is refused here instead of becoming infinity.
    if (!(std::fabs(d) <= FLT_MAX)) ctx.Fail("number " + json::Excerpt(j) + " is out of the range of a float");
    return float(d);
}

template <int N>
std::array<float, N> Numbers(const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (int i = 0; i < N; ++i) {
        // Adds the index to the path, so the error points at the bad element and not just at the
        // array.
        LoadContext::Scope s(ctx, size_t(i));
        out[i] = Number(j[i], ctx);
    }
    return out;
}

// Adapts a load and a save function to the TypeInfo interface. The casts are unchecked, so each
// pointer must address a live V. The load function returns before the assignment happens, so a
// value that fails to load leaves the old one untouched.
template <class V, class LoadFn, class SaveFn>
class Simple final : public TypeInfo {
public:
    Simple(TypeKind k, const char* n, LoadFn l, SaveFn s) : TypeInfo(k, n), load_(l), save_(s) {}
    void Load(void* v, const Json& j, LoadContext& ctx) const override { *static_cast<V*>(v) = load_(j, ctx); }
    void Save(const void* v, Json& out) const override { out = save_(*static_cast<const V*>(v)); }
    void Copy(void* d, const void* s) const override { *static_cast<V*>(d) = *static_cast<const V*>(s); }

private:
    LoadFn load_;
    SaveFn save_;
};

template <class V, class LoadFn, class SaveFn>
const TypeInfo& MakeSimple(TypeKind k, const char* n, LoadFn l, SaveFn s) {
    // There is one static per instantiation. Each lambda has a type of its own, so every caller
    // below gets a separate descriptor, built on first use and returned by reference from then on.
    static const Simple<V, LoadFn, SaveFn> t(k, n, l, s);
    return t;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color LoadColor(const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Both accepted lengths are odd, so s[i + 1] stays inside the string. "#ff8000" gives
            // 255/255 = 1, 128/255 = about 0.502 and 0, and alpha keeps its 1 for lack of a fourth
            // pair. A bad digit only clears ok; the colour is then discarded.
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                ok = ok && hi >= 0 && lo >= 0;
                c[k] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {c[0], c[1], c[2], c[3]};
        }
        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + json::Excerpt(j));
    }
    if (j.is_array() && j.size() == 3) {
        auto v = Numbers<3>(j, ctx);
        return {v[0], v[1], v[2], 1};
    }
    // Whatever is neither text nor a three-element array ends up here, so an object or a
    // five-element array is reported as not being four numbers.
    auto v = Numbers<4>(j, ctx);
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

template <>
const TypeInfo& BuiltinType<int>() {
    return MakeSimple<int>(
        TypeKind::Int, "int",
        [](const Json& j, LoadContext& ctx) {
            // Two checks give two messages: 1.5 is not a whole number, while 3000000000 is one but
            // does not fit. An empty result from WholeNumber also counts as out of range.
            if (!j.is_number_integer()) ctx.Fail("expected a whole number, found " + json::Excerpt(j));
            const auto v = json::WholeNumber(j);
            if (!v || *v < INT32_MIN || *v > INT32_MAX)
                ctx.Fail("number " + json::Excerpt(j) + " is out of the 32-bit range");
            return int(*v);
        },
        [](int v) { return Json(v); });
}
template <>
const TypeInfo& BuiltinType<float>() {
    // JSON holds the float widened to a double, so 0.1f is written as 0.10000000149011612 and
    // narrows back to the same float.
    return MakeSimple<float>(TypeKind::Float, "float", Number, [](float v) { return Json(v); });
}
template <>
const TypeInfo& BuiltinType<bool>() {
    return MakeSimple<bool>(
        TypeKind::Bool, "flag",
        [](const Json& j, LoadContext& ctx) {
            if (!j.is_boolean()) ctx.Fail("expected true or false, found " + json::Excerpt(j));
            return j.get<bool>();
        },
        [](bool v) { return Json(v); });
}
template <>
const TypeInfo& BuiltinType<std::string>() {
    return MakeSimple<std::string>(
        TypeKind::String, "text", [](const Json& j, LoadContext& ctx) { return json::String(j, ctx); },
        [](const std::string& v) { return Json(v); });
}
template <>
const TypeInfo& BuiltinType<Vec2>() {
    return MakeSimple<Vec2>(
        TypeKind::Vec2, "vector2",
        [](const Json& j, LoadContext& ctx) {
            auto v = Numbers<2>(j, ctx);
            return Vec2(v[0], v[1]);
        },
        [](Vec2 v) { return Json::array({v.x, v.y}); });
}
template <>
const TypeInfo& BuiltinType<Vec3>() {
    return MakeSimple<Vec3>(
        TypeKind::Vec3, "vector3",
        [](const Json& j, LoadContext& ctx) {
            auto v = Numbers<3>(j, ctx);
            return Vec3(v[0], v[1], v[2]);
        },
        [](Vec3 v) { return Json::array({v.x, v.y, v.z}); });
}
template <>
const TypeInfo& BuiltinType<Vec4>() {
    return MakeSimple<Vec4>(
        TypeKind::Vec4, "vector4",
        [](const Json& j, LoadContext& ctx) {
            auto v = Numbers<4>(j, ctx);
            return Vec4(v[0], v[1], v[2], v[3]);
        },
        [](Vec4 v) { return Json::array({v.x, v.y, v.z, v.w}); });
}
template <>
const TypeInfo& BuiltinType<Quat>() {
    return MakeSimple<Quat>(
        TypeKind::Quat, "rotation",
        [](const Json& j, LoadContext& ctx) {
            // Stored as three Euler angles in degrees, not as quaternion parts. A yaw loaded as
            // -90 is saved as about 270, since EulerAngles reads back in [0, 360).
            auto v = Numbers<3>(j, ctx);
            return Euler(v[0], v[1], v[2]);
        },
        [](Quat q) {
            Vec3 e = EulerAngles(q);
            return Json::array({e.x, e.y, e.z});
        });
}
template <>
const TypeInfo& BuiltinType<Color>() {
    return MakeSimple<Color>(TypeKind::Color, "colour", LoadColor,
                             [](const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); });
}
template <>
const TypeInfo& BuiltinType<Rect>() {
    return MakeSimple<Rect>(
        TypeKind::Rect, "rect",
        [](const Json& j, LoadContext& ctx) {
            auto v = Numbers<4>(j, ctx);
            return Rect{v[0], v[1], v[2], v[3]};
        },
        [](const Rect& r) { return Json::array({r.x, r.y, r.width, r.height}); });
}
template <>
const TypeInfo& BuiltinType<LayerMask>() {
    return MakeSimple<LayerMask>(
        TypeKind::LayerMask, "layers",
        [](const Json& j, LoadContext& ctx) {
            if (j.is_number_integer()) {
                // 32 bits, written signed or unsigned.
                const auto v = json::WholeNumber(j);
                // The conversion to uint32_t wraps modulo 2^32, so -1 and 4294967295 both give a
                // mask with all bits set.
                if (!v || *v < INT32_MIN || *v > int64_t(UINT32_MAX))
                    ctx.Fail("layer mask " + json::Excerpt(j) + " is out of the 32-bit range");
                return LayerMask{uint32_t(*v)};
            }
            LayerMask m;
            size_t n = json::ArraySize(j, ctx);
            for (size_t i = 0; i < n; ++i) {
                LoadContext::Scope s(ctx, i);
                // Names are looked up in the world being loaded into, so its layers must be known
                // by now, with indices below 32 for the shift. Layers 0 and 3 give 1 | 8 = 9, and
                // naming a layer twice changes nothing.
                int layer = ctx.world().LayerFromName(json::String(j[i], ctx));
                if (layer < 0) ctx.Fail("unknown layer \"" + j[i].get<std::string>() + "\"");
                m.bits |= 1u << layer;
            }
            return m;
        },
        [](LayerMask m) { return Json(m.bits); });
}
template <>
const TypeInfo& BuiltinType<Curve>() {
    // A curve: an array of keys, each [time, value] or [time, value, inTangent, outTangent].
    return MakeSimple<Curve>(
        TypeKind::Curve, "curve",
        [](const Json& j, LoadContext& ctx) {
            Curve c;
            size_t n = json::ArraySize(j, ctx);
            for (size_t i = 0; i < n; ++i) {
                LoadContext::Scope s(ctx, i);
                const Json& k = j[i];
                if (!k.is_array() || (k.size() != 2 && k.size() != 4))
                    ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent]");
                Curve::Key key{Number(k[0], ctx), Number(k[1], ctx)};
                if (k.size() == 4) {
                    key.inTangent = Number(k[2], ctx);
                    key.outTangent = Number(k[3], ctx);
                }
                // Keeps the sorted order that Curve requires. Equal times are accepted: keys at 1,
                // 1, 2 load, while 1, 0.5 fails.
                if (!c.keys.empty() && key.time < c.keys.back().time) ctx.Fail("keys must be in time order");
                c.keys.push_back(key);
            }
            return c;
        },
        [](const Curve& c) {
            Json out = Json::array();
            // Always the four-number form, so a key loaded as [time, value] is saved with its two
            // zero tangents.
            for (auto& k : c.keys) out.push_back(Json::array({k.time, k.value, k.inTangent, k.outTangent}));
            return out;
        });
}
template <>
const TypeInfo& BuiltinType<TemplateRef>() {
    return MakeSimple<TemplateRef>(
        TypeKind::TemplateRef, "template",
        [](const Json& j, LoadContext& ctx) {
            TemplateRef t;
            LoadTemplateRef(t, j, ctx);
            return t;
        },
        [](const TemplateRef& t) {
            Json out;
            SaveTemplateRef(t, out);
            return out;
        });
}

// ---- Enums -----------------------------------------------------------------------------

int LoadEnumValue(const Json& j, LoadContext& ctx, std::span<const std::pair<const char*, int>> entries,
                  const std::string& enumName) {
    // A number must equal a listed value. Above INT64_MAX v is empty and matches nothing, so the
    // loop falls through to the error.
    if (j.is_number_integer()) {
        const auto v = json::WholeNumber(j);
        for (auto& e : entries)
            if (v && e.second == *v) return e.second;
        ctx.Fail("no enum value " + json::Excerpt(j));
    }
    std::string s = json::String(j, ctx);
    for (auto& e : entries)
        if (s == e.first) return e.second;
    // Names match exactly, including case, so the error lists the accepted spellings.
    std::string names;
    for (auto& e : entries) names += (names.empty() ? "" : ", ") + std::string(e.first);
    ctx.Fail("unknown value " + json::Excerpt(j) + " (one of: " + names + ")");
}

void SaveEnumValue(Json& out, int value, std::span<const std::pair<const char*, int>> entries) {
    // When two names share a value the earlier entry is the one saved. A value without a name is
    // written as a plain number.
    for (auto& e : entries)
        if (e.second == value) {
            out = e.first;
            return;
        }
    out = value;
}

// ---- Object references ------------------------------------------------------------------

namespace {
std::string Demangle(const std::type_info& t) {
    int status = 0;
    // The demangled text is allocated with malloc and is ours to free. On failure the pointer is
    // null, the raw name is used instead, and free does nothing.
    char* s = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && s ? s : t.name();
    std::free(s);
    // Keeps what follows the last "::", so "eng::GameObject" becomes "GameObject".
    if (auto p = out.rfind("::"); p != std::string::npos) out = out.substr(p + 2);
    return out;
}
}  // namespace

void LoadObjectRef(Handle& h, const Json& j, LoadContext& ctx, std::function<bool(Object*)> accepts,
                   const std::type_info& wanted) {
    // Cleared first, so a JSON null gives a null reference and a queued one reads as null until it
    // is filled in.
    h = {};
    if (j.is_null()) return;
    std::string s = json::String(j, ctx);
    static constexpr std::string_view kPrefix = "obj:";
    if (s.rfind(kPrefix, 0) != 0) ctx.Fail("an object reference is \"obj:Root/Child\" or null, found " + json::Excerpt(j));
    // Comes after the null check, so a null reference is accepted even where object references are
    // not allowed.
    if (!ctx.allowsObjectRefs) ctx.Fail("object references are allowed only in scenes and templates");
    // The target may not exist yet, so the request is recorded instead: "obj:Root/Child" queues
    // "Root/Child". The JSON path is captured now because the scopes that form it will have closed
    // by the time the entry is handled.
    ctx.pendingRefs().push_back({&h, s.substr(kPrefix.size()), ctx.JsonPath(), std::move(accepts), Demangle(wanted)});
}

void SaveObjectRef(Handle h, Json& out) {
    // An unset handle, a destroyed target and the absence of a running world all save as null.
    Object* o = ObjectTable::current ? ObjectTable::current->Resolve(h) : nullptr;
    if (!o) {
        out = nullptr;
        return;
    }
    // The table stores plain Object pointers, so the cast finds out which kind this is. A
    // component of type Light on an object named Lamp is written as "obj:Lamp#Light".
    if (auto* go = dynamic_cast<GameObject*>(o)) out = "obj:" + go->name;
    else if (auto* c = dynamic_cast<Component*>(o)) out = "obj:" + c->gameObject().name + "#" + c->type().name;
}

void RemapHandle(Handle& h, const RefRemap& map) {
    // A handle missing from the map is left alone, so references to objects outside the mapped set
    // keep their targets. The key includes the generation, so a stale handle does not match a
    // newer object in the same slot.
    if (auto it = map.find(h.Packed()); it != map.end()) h = it->second;
}

}  // namespace detail
}  // namespace eng

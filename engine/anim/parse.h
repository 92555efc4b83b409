#pragma once
// Strict JSON reading shared by the clip and animator loaders (.cpp files only).
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace eng::anim_parse {

// Fails on a key of `j` that is not in `allowed`.
inline void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected an object, found " + std::string(j.type_name()));
    for (auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (!known) {
            LoadContext::Scope s(ctx, key);
            ctx.Fail("unknown key \"" + key + "\"");
        }
    }
}

// Values read as the reflection reads a field of their type (ranges, error messages).
template <class V>
V Value(const Json& j, LoadContext& ctx) {
    V v{};
    TypeOf<V>().Load(&v, j, ctx);
    return v;
}
inline float Number(const Json& j, LoadContext& ctx) { return Value<float>(j, ctx); }
inline bool Flag(const Json& j, LoadContext& ctx) { return Value<bool>(j, ctx); }
inline std::string Text(const Json& j, LoadContext& ctx) { return Value<std::string>(j, ctx); }

// The value of an enum by name, through its reflection.
template <class E>
E EnumByName(const Json& j, LoadContext& ctx) {
    return Value<E>(j, ctx);
}

}  // namespace eng::anim_parse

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

inline float Number(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + j.dump());
    return j.get<float>();
}

inline bool Flag(const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false, found " + j.dump());
    return j.get<bool>();
}

inline std::string Text(const Json& j, LoadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected text, found " + j.dump());
    return j.get<std::string>();
}

// The value of an enum by name, through its reflection.
template <class E>
E EnumByName(const Json& j, LoadContext& ctx) {
    E e{};
    TypeOf<E>().Load(&e, j, ctx);
    return e;
}

}  // namespace eng::anim_parse

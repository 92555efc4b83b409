#pragma once
// The optional argument of a named message, an Invoke or an interface binding.
#include <string>
#include <variant>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

class GameObject;

enum class ArgKind { None, Int, Float, Bool, String, Vec3, Object };

using Arg = std::variant<std::monostate, int, float, bool, std::string, Vec3, Ref<GameObject>>;

inline ArgKind KindOf(const Arg& a) { return ArgKind(a.index()); }
const char* ArgKindName(ArgKind k);

}  // namespace eng

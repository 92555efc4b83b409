#pragma once
// Materials and textures, loaded from content/materials/<name>.json and
// content/textures/<name>.png ("material:..." and "texture:..." in data).
//
// A material is shared by every renderer that names it. Its colour and keywords
// may be changed at run time (a day-night cycle lights "_EMISSION" at night);
// those changes are seen by all its users, so the fields that may change are
// mutable and the keyword operations work on a const Material.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace eng {

class Texture : public Asset {
public:
    static constexpr const char* kKind = "texture";
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
    bool clamp = false;         // clamp at the edges instead of repeating
};

enum class ShaderKind {
    Lit,    // lights, shadows, fog
    Unlit,  // colour and texture only, still fogged
    Sky,    // a vertical gradient from `color` (top) through `horizonColor` to `groundColor`
};
inline constexpr std::array<EnumEntry<ShaderKind>, 3> EnumEntries(ShaderKind) {
    return {{{"Lit", ShaderKind::Lit}, {"Unlit", ShaderKind::Unlit}, {"Sky", ShaderKind::Sky}}};
}

class Material : public Asset {
public:
    static constexpr const char* kKind = "material";
    static constexpr const char* kEmission = "_EMISSION";

    ShaderKind shader = ShaderKind::Lit;
    mutable Color color{1, 1, 1, 1};             // multiplies the texture; alpha below 1 blends when transparent
    AssetRef<Texture> texture;                   // none: plain colour
    Vec2 textureScale{1, 1};                     // repeats of the texture across the mesh's uv range
    mutable Color emissionColor{0, 0, 0, 1};     // added to the lit colour while "_EMISSION" is enabled
    bool transparent = false;                    // alpha-blended, drawn after opaque objects
    Color horizonColor{0.75f, 0.85f, 0.95f, 1};  // sky only
    Color groundColor{0.35f, 0.35f, 0.33f, 1};   // sky only
    mutable std::vector<std::string> keywords;   // the enabled keywords

    void EnableKeyword(std::string_view keyword) const;
    void DisableKeyword(std::string_view keyword) const;
    bool IsKeywordEnabled(std::string_view keyword) const;
    bool emissionEnabled() const { return emission_; }

    // Called after loading, so the cached keyword state matches the data.
    void Prepare();
    static void Reflect(Reflector<Material>& r);

private:
    mutable bool emission_ = false;
};

// Registers the "mesh", "material" and "texture" asset kinds of a world.
class Assets;
void RegisterRenderAssetKinds(Assets& assets);

}  // namespace eng

/*
 * Turns asset names into meshes, materials and textures, and keeps a material's keyword list in
 * step with a cached emission flag. A loader gets a bare name, adds the folder and extension,
 * reads the file through the world and reports problems to a LoadContext. Materials are filled by
 * reflection, and Prepare then has to run before the emission flag can be relied on.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/loader.h"
#include "engine/core/world.h"
#include "engine/render/mesh.h"

#include <stb_image.h>

namespace eng {

void Material::EnableKeyword(std::string_view keyword) const {
    if (!IsKeywordEnabled(keyword)) keywords.emplace_back(keyword);
    if (keyword == kEmission) emission_ = true;
}

void Material::DisableKeyword(std::string_view keyword) const {
    // Removes every copy, so a keyword listed twice in the data is still off after one call.
    std::erase_if(keywords, [&](const std::string& k) { return k == keyword; });
    if (keyword == kEmission) emission_ = false;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

void Material::Prepare() {
    // Loading fills the keyword list directly, without EnableKeyword, so the flag must be worked
    // out from the list here.
    emission_ = IsKeywordEnabled(kEmission);
}

void Material::Reflect(Reflector<Material>& r) {
    ENG_FIELDS(r, shader, color, texture, textureScale, emissionColor, transparent, horizonColor, groundColor,
               keywords);
}

namespace {

const RecordInfo& MaterialFields() {
    // Built on the first load and reused by later ones, since the field table is the same for
    // every material.
    static const RecordInfo info = [] {
        RecordInfo i;
        i.name = "Material";
        Reflector<Material> r(i);
        Material::Reflect(r);
        return i;
    }();
    return info;
}

std::unique_ptr<Asset> LoadMaterial(std::string_view name, LoadContext& parent) {
    World& world = parent.world();
    std::string path = "materials/" + std::string(name) + ".json";
    Json j = ReadJsonFile(world, path, &parent);
    LoadContext ctx(world, path);
    auto m = std::make_unique<Material>();
    MaterialFields().Load(m.get(), j, ctx);
    m->Prepare();
    return m;
}

std::unique_ptr<Asset> LoadTexture(std::string_view name, LoadContext& ctx) {
    std::string path = "textures/" + std::string(name) + ".png";
    auto bytes = ctx.world().files().Read(path);
    if (!bytes) ctx.Fail("no texture file " + path);
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 2 x 2 image always gives 16 bytes;
    // `channels` receives the file's own count and is not used.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()), int(bytes->size()), &w, &h,
                                            &channels, 4);
    if (!pixels) ctx.Fail(path + " is not a readable PNG: " + stbi_failure_reason());
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return t;
}

std::unique_ptr<Asset> LoadMesh(std::string_view name, LoadContext& parent) {
    // Built-in names win: a models/Cube.json would not be read.
    if (auto m = MakePrimitiveMesh(name)) return m;
    std::string path = "models/" + std::string(name) + ".json";
    auto text = parent.world().files().Read(path);
    if (!text) parent.Fail("no mesh named " + std::string(name) + " (no built-in primitive and no " + path + ")");
    LoadContext ctx(parent.world(), path);
    return LoadMeshJson(name, *text, ctx);
}

}  // namespace

void RegisterRenderAssetKinds(Assets& assets) {
    assets.RegisterKind(Mesh::kKind, LoadMesh);
    assets.RegisterKind(Material::kKind, LoadMaterial);
    assets.RegisterKind(Texture::kKind, LoadTexture);
}

}  // namespace eng

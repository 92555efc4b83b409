/*
 * Turns the JSON files under ui/ into fonts, skins, styles and sprites, and supplies the built-in
 * skin that loaded skins start from. RegisterUiAssetKinds gives the world's assets one loader per
 * kind. A skin begins as a copy of the built-in one and its file's styles are built over it, bases
 * first; a style asset is then copied out of its loaded skin with the font and size filled in. The
 * font and skin loaders return null when their file is absent. Bad content goes to
 * LoadContext::Fail, and the code after such calls relies on Fail not returning.
 */
#include "engine/ui/style.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/audio_clip.h"
#include "engine/core/limits.h"
#include "engine/core/loader.h"
#include "engine/core/world.h"

namespace eng {

// The unnamed argument only selects the overload for this enum. The table is static because the
// returned span points into it.
std::span<const EnumEntry<TextAnchor>> EnumEntries(TextAnchor) {
    static const EnumEntry<TextAnchor> kEntries[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight},
    };
    return kEntries;
}

void RectOffset::Reflect(Reflector<RectOffset>& r) {
    ENG_FIELDS(r, left, right, top, bottom);
}

void GuiStyleState::Reflect(Reflector<GuiStyleState>& r) {
    ENG_FIELDS(r, background, backgroundColor, textColor);
}

// styleName is not listed: BuildStyle takes it from the style's key in the skin file, so data
// cannot set it as a field.
void GuiStyle::Reflect(Reflector<GuiStyle>& r) {
    ENG_FIELDS(r, font, fontSize, normal, hover, active, focused, alignment, padding, wordWrap);
}

const GuiStyleState& GuiStyle::State(ControlState s) const {
    switch (s) {
        case ControlState::Hover: return hover;
        case ControlState::Active: return active;
        case ControlState::Focused: return focused;
        // Normal, and a value outside the enum, end at the return below, so the caller gets a
        // usable state whatever it passes.
        case ControlState::Normal: break;
    }
    return normal;
}

// Linear search; the first match wins. The pointer goes into the styles vector, so adding a style
// to the skin can invalidate it.
const GuiStyle* GuiSkin::Find(std::string_view styleName) const {
    for (const GuiStyle& s : styles)
        if (s.styleName == styleName) return &s;
    return nullptr;
}

namespace {

GuiStyle MakeStyle(const char* name, Color bg, TextAnchor align, RectOffset padding) {
    GuiStyle s;
    s.styleName = name;
    s.normal.backgroundColor = bg;
    // The other states start as copies of normal. Without this they would keep the transparent
    // default background, and a control would lose its box when hovered or pressed. Callers change
    // single states afterwards.
    s.hover = s.active = s.focused = s.normal;
    s.alignment = align;
    s.padding = padding;
    return s;
}

}  // namespace

GuiSkin GuiSkin::BuiltIn() {
    GuiSkin skin;
    skin.name = "built-in";
    GuiStyle box = MakeStyle("box", {0.1f, 0.1f, 0.12f, 0.85f}, TextAnchor::UpperCenter, {4, 4, 4, 4});
    GuiStyle label = MakeStyle("label", {0, 0, 0, 0}, TextAnchor::UpperLeft, {2, 2, 2, 2});
    label.wordWrap = true;
    GuiStyle button = MakeStyle("button", {0.25f, 0.25f, 0.3f, 0.95f}, TextAnchor::MiddleCenter, {4, 4, 4, 4});
    button.hover.backgroundColor = {0.35f, 0.35f, 0.42f, 1};
    button.active.backgroundColor = {0.18f, 0.18f, 0.22f, 1};
    GuiStyle field = MakeStyle("textfield", {0.05f, 0.05f, 0.06f, 0.95f}, TextAnchor::MiddleLeft, {3, 3, 3, 3});
    field.focused.backgroundColor = {0.08f, 0.08f, 0.14f, 1};
    // RectOffset lists left, right, top, bottom, so the 20 is the top padding.
    GuiStyle window = MakeStyle("window", {0.12f, 0.12f, 0.15f, 0.92f}, TextAnchor::UpperCenter, {8, 8, 20, 8});
    // box(), label(), button(), textField() and window() read indices 0 to 4, so this order must
    // match them.
    skin.styles = {box, label, button, field, window};
    return skin;
}

namespace {

// A texture name is checked when the renderer has registered its kind.
void CheckTexture(World& world, const std::string& texture, LoadContext& ctx) {
    // An empty name is valid: it means a flat fill.
    if (texture.empty() || !world.assets().HasKind("texture")) return;
    world.assets().Get("texture", texture, ctx);
}

void CheckStyleTextures(World& world, const GuiStyle& s, LoadContext& ctx) {
    // names and states are parallel arrays and must keep the same order, or an error would be
    // reported under the wrong state.
    const char* names[] = {"normal", "hover", "active", "focused"};
    const GuiStyleState* states[] = {&s.normal, &s.hover, &s.active, &s.focused};
    for (int i = 0; i < 4; ++i) {
        LoadContext::Scope sc(ctx, names[i]);
        LoadContext::Scope sb(ctx, "background");
        CheckTexture(world, states[i]->background, ctx);
    }
}

// Builds the style `name` of a skin file after its base (bases may come in any order).
// A standard style a file names starts from the built-in one.
void BuildStyle(World& world, const Json& defs, const std::string& name, GuiSkin& skin, std::set<std::string>& built,
                std::set<std::string>& building, LoadContext& ctx) {
    // A style may already have been built as the base of an earlier one: if "talk" is based on
    // "button" and comes first, the later turn of "button" stops here.
    if (built.count(name)) return;
    // `building` holds the names on the current chain of bases. With a based on b and b on a, the
    // third call finds a in the set and fails instead of recursing forever.
    if (building.count(name)) ctx.Fail("the bases of \"" + name + "\" form a cycle");
    if (building.size() >= size_t(limits::kNestingDepth))
        ctx.Fail("a chain of more than " + std::to_string(limits::kNestingDepth) + " bases");
    building.insert(name);
    LoadContext::Scope s(ctx, name);
    const Json& def = defs.at(name);
    if (!def.is_object()) ctx.Fail("expected an object of style fields");
    GuiStyle style;
    const GuiSkin builtIn = GuiSkin::BuiltIn();  // kept alive while its style is copied
    if (const GuiStyle* standard = builtIn.Find(name)) style = *standard;
    Json fields = def;
    if (def.contains("base")) {
        LoadContext::Scope sb(ctx, "base");
        std::string base = json::String(def["base"], ctx);
        // A base the file does not define can still be found below, because the skin already holds
        // the built-in styles: "talk" may start from "label" in a file that never mentions
        // "label".
        if (defs.contains(base)) BuildStyle(world, defs, base, skin, built, building, ctx);
        // Looked up only after the recursive call, which may add to skin.styles and so move its
        // elements.
        const GuiStyle* b = skin.Find(base);
        if (!b) ctx.Fail("no style \"" + base + "\" in this skin");
        // Replaces the whole style, including a built-in start: a "button" with base "box" loses
        // the built-in button's hover and active colours.
        style = *b;
        // "base" is not a reflected field of GuiStyle, so it is taken out of the copy before the
        // fields are loaded.
        fields.erase("base");
    }
    TypeOf<GuiStyle>().record()->Load(&style, fields, ctx);
    // Set after the copy from the base, which brought the base's own name with it.
    style.styleName = name;
    CheckStyleTextures(world, style, ctx);
    // An existing style is overwritten in place, which keeps the standard five at the indices
    // their accessors use; new names go to the end. The cast is valid because skin itself is not
    // const.
    if (const GuiStyle* existing = skin.Find(name)) *const_cast<GuiStyle*>(existing) = style;
    else skin.styles.push_back(style);
    building.erase(name);
    built.insert(name);
}

std::unique_ptr<Asset> LoadSkin(World& world, std::string_view name, LoadContext& parent) {
    std::string path = "ui/skins/" + std::string(name) + ".json";
    if (!world.files().Read(path)) return nullptr;
    Json root = ReadJsonFile(world, path, &parent);
    LoadContext ctx(world, path);
    ctx.allowsObjectRefs = false;
    // Starting from the full built-in skin guarantees the five standard styles even when the file
    // has no "styles".
    auto skin = std::make_unique<GuiSkin>(GuiSkin::BuiltIn());
    if (!root.is_object()) ctx.Fail("expected { \"font\", \"fontSize\", \"styles\": { ... } }");
    // Loads the skin's own fields. "styles" is accepted here but built in a separate pass below;
    // other unknown keys are errors.
    for (auto& [key, value] : root.items()) {
        LoadContext::Scope s(ctx, key);
        if (key == "font") TypeOf<AssetRef<Font>>().Load(&skin->font, value, ctx);
        else if (key == "fontSize") TypeOf<int>().Load(&skin->fontSize, value, ctx);
        else if (key == "pressSound") TypeOf<AssetRef<AudioClip>>().Load(&skin->pressSound, value, ctx);
        else if (key != "styles") ctx.Fail("unknown field \"" + key + "\" of a skin");
    }
    if (root.contains("styles")) {
        LoadContext::Scope s(ctx, "styles");
        const Json& defs = root["styles"];
        if (!defs.is_object()) ctx.Fail("expected an object of named styles");
        // Shared by all the calls in the loop, so each style is built once whichever style asks
        // for it first.
        std::set<std::string> built, building;
        for (auto& item : defs.items()) BuildStyle(world, defs, item.key(), *skin, built, building, ctx);
    }
    // LoadStyle falls back to this size for styles whose own is 0 or less, so it must be usable
    // itself.
    if (skin->fontSize <= 0) ctx.Fail("fontSize must be positive");
    return skin;
}

std::unique_ptr<Asset> LoadStyle(World& world, std::string_view name, LoadContext& ctx) {
    // Splits at the last slash, so a skin name may contain slashes: "menu/dark/button" is style
    // "button" of skin "menu/dark".
    size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) ctx.Fail("a style is named \"<skin>/<style>\", found \"" + std::string(name) + "\"");
    const auto& skin = static_cast<const GuiSkin&>(world.assets().Get("skin", name.substr(0, slash), ctx));
    const GuiStyle* style = skin.Find(name.substr(slash + 1));
    if (!style) ctx.Fail("no style \"" + std::string(name.substr(slash + 1)) + "\" in skin \"" + skin.name + "\"");
    // The font and size are filled in on a copy; the style inside the shared skin keeps its "use
    // the skin's" values.
    auto copy = std::make_unique<GuiStyle>(*style);
    if (!copy->font) copy->font = skin.font;
    if (copy->fontSize <= 0) copy->fontSize = skin.fontSize;
    return copy;
}

std::unique_ptr<Asset> LoadFont(World& world, std::string_view name, LoadContext& parent) {
    static constexpr const char* kPath = "ui/fonts.json";
    if (!world.files().Read(kPath)) return nullptr;
    Json root = ReadJsonFile(world, kPath, &parent);
    LoadContext ctx(world, kPath);
    // A font that is not listed gives null, while an entry that is listed but malformed is an
    // error.
    if (!root.is_object() || !root.contains(std::string(name))) return nullptr;
    LoadContext::Scope s(ctx, std::string(name));
    const Json& def = root[std::string(name)];
    if (!def.is_object()) ctx.Fail("expected { \"file\": \"<font file>\" }");
    auto font = std::make_unique<Font>();
    for (auto& [key, value] : def.items()) {
        LoadContext::Scope sk(ctx, key);
        if (key != "file") ctx.Fail("unknown field \"" + key + "\" of a font");
        font->file = json::String(value, ctx);
        if (!IsSafeContentPath(font->file)) ctx.Fail("not a font file name: \"" + font->file + "\"");
    }
    // Catches an entry with no "file" key, for which the loop above never ran its check.
    if (font->file.empty()) ctx.Fail("a font needs a \"file\"");
    return font;
}

}  // namespace

// The loaders keep a reference to the world, so it must outlive them.
void RegisterUiAssetKinds(World& world) {
    Assets& assets = world.assets();
    assets.RegisterKind("font", [&world](std::string_view name, LoadContext& ctx) { return LoadFont(world, name, ctx); });
    assets.RegisterKind("skin", [&world](std::string_view name, LoadContext& ctx) { return LoadSkin(world, name, ctx); });
    assets.RegisterKind("style", [&world](std::string_view name, LoadContext& ctx) { return LoadStyle(world, name, ctx); });
    // sprites.json is parsed once per world: every sprite reference reads it.
    auto sprites = std::make_shared<std::unique_ptr<Json>>();
    // The captured shared pointer keeps the parsed table alive as long as the loader. The inner
    // pointer is null until the file has been parsed.
    assets.RegisterKind("sprite", [&world, sprites](std::string_view name, LoadContext& parent) -> std::unique_ptr<Asset> {
        static constexpr const char* kPath = "ui/sprites.json";
        // Without the file the table stays null and the name is treated as a texture below; the
        // next request looks for the file again.
        if (!*sprites && world.files().Read(kPath)) *sprites = std::make_unique<Json>(ReadJsonFile(world, kPath, &parent));
        auto sprite = std::make_unique<Sprite>();
        const Json* table = sprites->get();
        if (table && table->is_object() && table->contains(std::string(name))) {
            LoadContext ctx(world, kPath);
            ctx.allowsObjectRefs = false;
            LoadContext::Scope s(ctx, std::string(name));
            const Json& def = (*table)[std::string(name)];
            if (!def.is_object()) ctx.Fail("expected { \"texture\": \"<name>\", \"uv\": [u, v, w, h] }");
            for (auto& [key, value] : def.items()) {
                LoadContext::Scope sk(ctx, key);
                if (key == "texture") sprite->texture = json::String(value, ctx);
                else if (key == "uv") TypeOf<Rect>().Load(&sprite->uv, value, ctx);
                else ctx.Fail("unknown field \"" + key + "\" of a sprite");
            }
            if (sprite->texture.empty()) ctx.Fail("a sprite needs a \"texture\"");
            // Opened after the loop so that a failed texture check is reported under "texture",
            // whatever order the keys came in.
            LoadContext::Scope st(ctx, "texture");
            CheckTexture(world, sprite->texture, ctx);
            return sprite;
        }
        // Not listed: the whole texture of that name, when there is one.
        if (!world.assets().HasKind("texture")) return nullptr;
        // Called for the check alone: the sprite stores the name, not the texture, and its uv
        // stays at the default 0, 0, 1, 1.
        world.assets().Get("texture", name, parent);
        sprite->texture = std::string(name);
        return sprite;
    });
}

}  // namespace eng

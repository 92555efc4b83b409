#pragma once
// Strict loading of objects from JSON: an unknown component, field, enum value or
// reference is a LoadError that names the file and the JSON path.
//
// An object: { "name", "tag", "layer" (number or name), "active",
//   "transform": { "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z] },
//   "components": [ { "type": "StatusC", "enabled": true, "fields": { ... } } ],
//   "children": [ objects ] }
// In a scene, an entry may place a template instead:
//   { "template": "monsters/Slime", "name", "tag", "active", "transform",
//     "override": { "StatusC": { fields } }, "components": [...], "children": [...] }
// (components and children are added to the placed copy's root).
// The format and the reference syntax are documented in content/README.md.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"

namespace eng {

class World;
class GameObject;

// Parses JSON text, failing with the file name and the parser's position.
Json ParseJson(std::string_view text, const LoadContext& ctx);
// The file's JSON, failing when it is missing or does not parse.
Json ReadJsonFile(World& world, const std::string& path, const LoadContext* parent = nullptr);

struct LoadedObjects {
    std::vector<GameObject*> roots;
    std::vector<GameObject*> all;  // creation order, for waking
};

// Creates the objects of a JSON array (or one object). Prototypes are template
// objects that never go live. References by path are resolved among these objects
// once all exist. Nothing is woken: the caller wakes live objects with World::Wake.
// `out` is filled as objects are made, so a caller can discard them when loading fails.
void LoadObjects(World& world, const Json& objects, LoadContext& ctx, bool prototypes, LoadedObjects& out);

// Every template and scene under content/ loads without error; returns the errors.
std::vector<std::string> ValidateContent(World& world);

}  // namespace eng

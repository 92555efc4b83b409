#pragma once
// Draws a mesh at its object's transform with a material. Disable the component
// (or deactivate the object) to hide it; models are hierarchies of such parts.
#include "engine/core/assets.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshRenderer : public Component {
public:
    AssetRef<Mesh> mesh;          // none: nothing is drawn
    AssetRef<Material> material;  // none: the engine's plain white lit material
    Color color{1, 1, 1, 1};      // tint multiplied with the material's colour (palette parts share one material)
    bool castShadows = true;
    bool receiveShadows = true;

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect(Reflector<MeshRenderer>& r);
};

}  // namespace eng

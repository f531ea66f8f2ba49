#pragma once
// Draws a mesh with a material at its object's transform. The colour tint multiplies the material's colour
// and is what animation curves tint and fade (IColorTarget). A blob shadow is a soft dark disc on the ground
// straight below the object.

#include <memory>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// A mesh drawn with a material.
class MeshRenderer : public SceneComponent, public IColorTarget {
public:
    MeshRenderer() = default;
    /// A copy shares the mesh and the shared material and gets its own copy of an instanced material.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override = default;

    /// The mesh and material assets ("meshes/cube", "materials/bone").
    AssetRef<engine::Mesh> MeshAsset;
    AssetRef<engine::Material> MaterialAsset;
    /// Multiplies the material colour; alpha below 1 draws the object see-through.
    Color Tint = {1, 1, 1, 1};
    bool Visible = true;
    /// A soft disc on the ground below the object.
    bool BlobShadow = false;
    /// Scales the disc from the mesh's footprint.
    float BlobShadowScale = 1.0f;

    /// The mesh to draw: one set at run time (a terrain chunk, not owned), else the asset.
    engine::Mesh* GetMesh() const { return _mesh ? _mesh : MeshAsset.Get(); }
    void SetMesh(engine::Mesh* mesh) { _mesh = mesh; }
    /// The material to draw with: the renderer's own instance if made, else one set at run time, else the
    /// asset; null means the renderer's default material.
    engine::Material* GetMaterial() const;
    void SetMaterial(engine::Material* material) { _material = material; }
    /// This renderer's own copy of its material, made on first use; changes to it affect only this renderer.
    engine::Material& MaterialInstance();
    bool HasMaterialInstance() const { return _instance != nullptr; }

    Color GetAnimatedColor() const override { return Tint; }
    void SetAnimatedColor(const Color& color) override { Tint = color; }

private:
    engine::Mesh* _mesh = nullptr;
    engine::Material* _material = nullptr;
    std::unique_ptr<engine::Material> _instance;
};

}  // namespace engine

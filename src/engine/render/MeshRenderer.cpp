/*
 * Settles which material a renderer draws with and gives it a private copy on demand, which copies
 * of the renderer duplicate rather than share.
 */
#include "engine/render/MeshRenderer.h"

namespace engine {

// Written out because the unique_ptr member rules out a default copy. A field added to the class
// must be added here too, or copies lose its value.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : SceneComponent(other),
      MeshAsset(other.MeshAsset),
      MaterialAsset(other.MaterialAsset),
      Tint(other.Tint),
      Visible(other.Visible),
      BlobShadow(other.BlobShadow),
      BlobShadowScale(other.BlobShadowScale),
      _mesh(other._mesh),
      _material(other._material),
      _instance(other._instance ? std::make_unique<engine::Material>(*other._instance) : nullptr) {}

engine::Material* MeshRenderer::GetMaterial() const {
    if (_instance) {
        return _instance.get();
    }
    return _material ? _material : MaterialAsset.Get();
}

// The source is looked up while _instance is still null, so it is the shared material. Once the
// instance exists it takes precedence, and a later SetMaterial no longer changes what GetMaterial
// returns.
engine::Material& MeshRenderer::MaterialInstance() {
    if (!_instance) {
        engine::Material* source = GetMaterial();
        _instance =
            source ? std::make_unique<engine::Material>(*source) : std::make_unique<engine::Material>();
    }
    return *_instance;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterMeshRendererTypes() {
    RegisterComponent<MeshRenderer>("MeshRenderer")
        .Field("Mesh", &MeshRenderer::MeshAsset)
        .Field("Material", &MeshRenderer::MaterialAsset)
        .Field("Color", &MeshRenderer::Tint)
        .Field("Visible", &MeshRenderer::Visible)
        .Field("BlobShadow", &MeshRenderer::BlobShadow)
        .Field("BlobShadowScale", &MeshRenderer::BlobShadowScale);
}

}  // namespace engine

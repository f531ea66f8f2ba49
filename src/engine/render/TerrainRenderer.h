#pragma once
// Draws the voxel ground of the Terrain component on the same object: one dynamic mesh per chunk, kept in
// step with the terrain by copying only the chunks it reports as remeshed (every chunk the first time it is
// seen and after each set-up). The renderer draws the chunk meshes with the terrain material; the copying
// runs once a frame in the after-late-update step, never in the renderer. The terrain's authored colours
// (its texture layers' tints and its deep colour, see Terrain.h) replace the material's in a copy of the
// material that this renderer keeps in step with it at the same step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

class Scene;

namespace terrain {
class Terrain;
class VoxelTerrain;
}  // namespace terrain

/// The chunk meshes of a terrain, drawn with a terrain material.
class TerrainRenderer : public SceneComponent, public IColorTarget {
public:
    TerrainRenderer() = default;
    /// A copy takes the authored fields; it builds its own meshes when it first syncs.
    TerrainRenderer(const TerrainRenderer& other);
    ~TerrainRenderer() override;

    /// The material ("materials/terrain"); none means the renderer's default terrain material.
    AssetRef<engine::Material> MaterialAsset;
    /// Multiplies the ground's colour.
    Color Tint = {1, 1, 1, 1};
    bool Visible = true;

    /// The material to draw with: the terrain's colours over the material asset (or over the default terrain
    /// material) when it authors any, else the asset; null means the renderer's default terrain material.
    const engine::Material* GetMaterial() const;

    /// Copies the chunks the terrain remeshed since the last call into their meshes and takes up the
    /// terrain's colours; returns how many chunks it copied.
    int Sync();
    /// Chunk meshes held (the terrain's chunk count once synced; 0 before).
    int ChunkCount() const { return static_cast<int>(_chunks.size()); }
    /// The mesh of a chunk (world space), or null for an index out of range.
    const engine::Mesh* ChunkMesh(int chunk) const;
    /// Chunk copies made so far, for tests and the benchmark.
    uint64_t UploadCount() const { return _uploads; }

    Color GetAnimatedColor() const override { return Tint; }
    void SetAnimatedColor(const Color& color) override { Tint = color; }

    void OnDestroy() override;

private:
    /// Makes the drawing material the base material with the terrain's colours, or drops it when the
    /// terrain authors none.
    void TakeColors(const terrain::Terrain* ground);

    std::unique_ptr<engine::Material> _colored;
    const terrain::VoxelTerrain* _voxels = nullptr;
    std::vector<std::unique_ptr<engine::Mesh>> _chunks;
    std::vector<int> _changed;
    uint64_t _uploads = 0;
};

/// Syncs every active terrain renderer of the scene (the engine's after-late-update step).
void SyncTerrainRenderers(Scene& scene);

}  // namespace engine

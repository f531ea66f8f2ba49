#include "engine/render/TerrainRenderer.h"

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace engine {

TerrainRenderer::TerrainRenderer(const TerrainRenderer& other)
    : SceneComponent(other),
      IColorTarget(other),
      MaterialAsset(other.MaterialAsset),
      Tint(other.Tint),
      Visible(other.Visible) {}

TerrainRenderer::~TerrainRenderer() = default;

const engine::Mesh* TerrainRenderer::ChunkMesh(int chunk) const {
    if (chunk < 0 || chunk >= ChunkCount()) {
        return nullptr;
    }
    return _chunks[static_cast<size_t>(chunk)].get();
}

int TerrainRenderer::Sync() {
    auto* ground = GetObject().GetComponent<terrain::Terrain>();
    const terrain::VoxelTerrain* voxels = ground ? ground->Voxels() : nullptr;
    if (!voxels) {
        _voxels = nullptr;
        _chunks.clear();
        return 0;
    }
    ground->TakeChangedChunks(_changed);
    int count = voxels->ChunkCount();
    bool everything = voxels != _voxels || count != ChunkCount();
    _voxels = voxels;
    if (everything) {
        _chunks.clear();
        _chunks.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            _chunks.push_back(std::make_unique<engine::Mesh>(MeshUsage::Dynamic));
        }
        _changed.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            _changed[static_cast<size_t>(i)] = i;
        }
    }
    int copied = 0;
    for (int chunk : _changed) {
        if (chunk < 0 || chunk >= count) {
            continue;
        }
        const terrain::ChunkMesh& source = voxels->Mesh(chunk);
        MeshData& data = _chunks[static_cast<size_t>(chunk)]->Data();
        data.Positions = source.Positions;
        data.Normals = source.Normals;
        data.Weights = source.Weights;
        data.Indices = source.Indices;
        std::string error;
        if (!_chunks[static_cast<size_t>(chunk)]->Upload(&error)) {
            Log::Warning("terrain renderer " + GetObject().Path() + ": chunk " + std::to_string(chunk) +
                         " refused: " + error);
            continue;
        }
        ++copied;
    }
    _uploads += static_cast<uint64_t>(copied);
    _changed.clear();
    return copied;
}

void TerrainRenderer::OnDestroy() {
    _chunks.clear();
    _voxels = nullptr;
}

void SyncTerrainRenderers(Scene& scene) {
    for (TerrainRenderer* r : scene.Each<TerrainRenderer>()) {
        r->Sync();
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterTerrainRendererTypes() {
    RegisterComponent<TerrainRenderer>("TerrainRenderer")
        .Field("Material", &TerrainRenderer::MaterialAsset)
        .Field("Color", &TerrainRenderer::Tint)
        .Field("Visible", &TerrainRenderer::Visible);
}

}  // namespace engine

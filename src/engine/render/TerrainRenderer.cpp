/*
 * Keeps a set of GPU meshes and an optional recoloured material matching the voxel ground on the
 * same object. Sync does the work: it refreshes the colours first, then asks the terrain for
 * changed chunks and copies their geometry into the meshes. ChunkMesh and GetMaterial only hand
 * out what the last Sync left, so it has to run before they reflect a change to the terrain.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace engine {
namespace {

// What the renderer draws a terrain with when its renderer names no material (the built-in
// "materials/terrain").
const Material& DefaultTerrainMaterial() {
    static const Material material = [] {
        Material m("terrain");
        m.Cull = CullMode::Off;
        return m;
    }();
    return material;
}

}  // namespace

// _voxels stays null in the copy, so its first Sync with a voxel ground takes the full rebuild
// path.
TerrainRenderer::TerrainRenderer(const TerrainRenderer& other)
    : SceneComponent(other),
      IColorTarget(other),
      MaterialAsset(other.MaterialAsset),
      Tint(other.Tint),
      Visible(other.Visible) {}

TerrainRenderer::~TerrainRenderer() = default;

// The pointer lasts until Sync rebuilds or drops the whole set, or OnDestroy runs; remeshing a
// single chunk refills the same Mesh object.
const engine::Mesh* TerrainRenderer::ChunkMesh(int chunk) const {
    if (chunk < 0 || chunk >= ChunkCount()) {
        return nullptr;
    }
    return _chunks[static_cast<size_t>(chunk)].get();
}

const engine::Material* TerrainRenderer::GetMaterial() const {
    return _colored ? _colored.get() : MaterialAsset.Get();
}

void TerrainRenderer::TakeColors(const terrain::Terrain* ground) {
    static const char* const kTints[] = {"Tint0", "Tint1", "Tint2", "Tint3"};
    // Alpha marks a colour as authored: opaque black {0, 0, 0, 1} counts, while {1, 1, 1, 0}
    // leaves the material's own colour in place.
    const auto authored = [](const Color& c) { return c.a > 0.0f; };
    const bool any =
        ground && (authored(ground->DeepColor) ||
                   std::any_of(ground->TextureLayers.begin(), ground->TextureLayers.end(),
                               [&](const terrain::TerrainTextureLayer& l) { return authored(l.Tint); }));
    if (!any) {
        _colored.reset();
        return;
    }
    // The base is copied every frame, so changes to the shared material still show.
    const engine::Material& base = MaterialAsset.Get() ? *MaterialAsset.Get() : DefaultTerrainMaterial();
    // Overwriting the whole copy also wipes last frame's tints, so a layer whose tint was cleared
    // falls back to the base. Reusing the object keeps pointers from GetMaterial valid.
    if (_colored) {
        *_colored = base;
    } else {
        _colored = std::make_unique<engine::Material>(base);
    }
    // kTints has four names, so a terrain with six layers gets tints for its first four only.
    const size_t layers = std::min<size_t>(ground->TextureLayers.size(), 4);
    for (size_t i = 0; i < layers; ++i) {
        if (authored(ground->TextureLayers[i].Tint)) {
            _colored->SetColor(kTints[i], ground->TextureLayers[i].Tint);
        }
    }
    if (authored(ground->DeepColor)) {
        _colored->SetColor("DeepColor", ground->DeepColor);
    }
}

int TerrainRenderer::Sync() {
    auto* ground = GetObject().GetComponent<terrain::Terrain>();
    TakeColors(ground);
    const terrain::VoxelTerrain* voxels = ground ? ground->Voxels() : nullptr;
    // Forgetting the old ground here makes a later one count as new and rebuild every mesh.
    if (!voxels) {
        _voxels = nullptr;
        _chunks.clear();
        return 0;
    }
    ground->TakeChangedChunks(_changed);
    int count = voxels->ChunkCount();
    // A different ground or chunk count makes the held meshes useless, so the reported list is
    // replaced by every index: for 3 chunks, 0, 1, 2.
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
        // UVs and colours are not filled; channels a mesh lacks read the defaults of
        // SetDefaultAttributes.
        data.Positions = source.Positions;
        data.Normals = source.Normals;
        data.Weights = source.Weights;
        data.Indices = source.Indices;
        std::string error;
        // A refused chunk is logged and left out of the count, and the rest still go through.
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
    _colored.reset();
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

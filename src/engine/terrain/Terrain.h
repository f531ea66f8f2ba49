#pragma once
// The terrain-digging kit: the public header of the terrain module. Include this one header to use it.
//
// A Terrain component on a scene object describes a patch of soft voxel ground; the scene's
// TerrainKitRuntime sets it up (the ground becomes carvable, gets its collider and its chunk meshes) and
// carves it with brush strokes, immediately, buffered over the next frames, or awaited from a routine. The
// voxel core underneath is VoxelTerrain (chunked density field, meshing, voxel ray casts, persistence).
//
// Physics: a set-up terrain carries a TriangleSourceCollider on its own object, on the layer `Layer`
// (the object's layer when Layer is -1). Bodies collide with it and `PhysicsWorld::Raycast` asks the voxels
// directly. The game probes the ground under two masks (Ground and Underground), so a terrain can show on
// more ray-cast layers through `ExtraRaycastLayers`: for each extra layer it keeps a child object on that
// layer with a ray-only collider (TerrainRaycastCollider) that answers ray casts from the same voxels and
// has no triangles, so bodies never collide twice and the cost of the step does not change. Ray casts of a
// mask that includes none of the terrain's layers never see it. Sphere casts and overlap queries see the
// ground on its own layer only, and RaycastAll with a mask spanning several of its layers reports it once
// per layer (the extra hits name the child object, which carries the terrain object's tag).
//
// Rendering is not part of the kit: a renderer reads `Voxels()` (chunk meshes in world space) and the list
// of chunks remeshed since it last asked (`TakeChangedChunks`).
//
// A level's look is authored here, with no code per level:
// - the ground's shape: SurfaceHeight, the noise and `Shapes` (hills, ridges, plateaus, slopes, ramps);
// - its colours: each texture layer's `Tint` (layer 0 is the top soil, layer 1 what the level paints its
//   pre-dug trenches with, layers 2 and 3 whatever else the game paints) and `DeepColor`, the colour that
//   deep ground (the walls and floors of holes) darkens towards. The TerrainRenderer on the same object
//   draws layer i with its Tint in place of its material's Tint<i> (layers 4 to 7 are drawn as layer 3) and
//   deep ground with DeepColor in place of the material's DeepColor; a clear colour (alpha 0, the default)
//   keeps the material's. How deep counts as deep is the material's (DeepStart and DeepEnd, world heights).
//
//     {"type": "Terrain", "ExtentX": 24, "ExtentZ": 28, "Depth": 6, "SurfaceHeight": 4,
//      "TextureLayers": [{"Name": "Soil", "Tint": "#C8A070"}, {"Name": "Trench", "Tint": "#7A5A40"}],
//      "DeepColor": "#5A4038C0",
//      "Shapes": [{"Kind": "Hill", "Center": [6, 20], "Radius": 4, "Height": 1.5}]}

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/SceneComponent.h"
#include "engine/terrain/TerrainKitRuntime.h"
#include "engine/terrain/TerrainLayerMask.h"
#include "engine/terrain/VoxelTerrain.h"

namespace engine {
class TriangleSourceCollider;
}

namespace engine::terrain {

/// One texture layer of a terrain, for the renderer: layer 0 is the authored ground (the top soil), the
/// others are painted on with the Paint action.
struct TerrainTextureLayer {
    std::string Name;
    /// The layer's colour over its texture; clear (the default) keeps the terrain material's.
    Color Tint{0, 0, 0, 0};
};

/// A patch of diggable ground. The object's world position is the field's min corner; the ground is
/// axis-aligned and unscaled. Until TerrainKitRuntime::SetupTerrain builds it the terrain is inert: it
/// cannot be carved and has no collider and no mesh. Moving the object after set-up needs a new set-up.
class Terrain : public SceneComponent {
public:
    float ExtentX = 32, ExtentZ = 32;
    float Depth = 8;
    float VoxelSize = 0.25f;
    float SurfaceHeight = 6;  // flat authored surface above the object's y
    float NoiseAmplitude = 0;
    float NoiseFrequency = 0.15f;
    uint32_t NoiseSeed = 1;
    /// Hills, ridges, plateaus, slopes and ramps added to SurfaceHeight and the noise (see TerrainShape; x/z
    /// from the object's position). The sum stays inside the field: at least one voxel above its floor and
    /// one under its top (the field is Depth rounded up to whole chunks).
    std::vector<TerrainShape> Shapes;
    /// Up to 8 layers; an empty list gives the voxels 4 unnamed layers.
    std::vector<TerrainTextureLayer> TextureLayers;
    /// The colour deep ground darkens towards, its alpha how far; clear (the default) keeps the material's.
    Color DeepColor{0, 0, 0, 0};
    int ChunkSize = 16;
    /// Names the persisted file of the terrain's changes; a terrain without one keeps no changes.
    std::string Id;
    /// The layer of the ground's collider; set-up moves the object to it (-1 keeps the object's layer).
    TerrainLayer Layer;
    /// Further layers on which ray casts see the ground (the collider's own layer may be included).
    TerrainLayerMask ExtraRaycastLayers;

    Terrain();
    /// Copies the authored fields; the copy is not set up.
    Terrain(const Terrain& other);
    ~Terrain() override;

    /// The voxel desc that the authored fields make at the object's current position.
    TerrainDesc Describe(int meshThreads = 0) const;
    /// Number of texture layers the voxels carry.
    int TextureLayerCount() const;

    /// True once set up; the terrain can be carved.
    bool IsSetUp() const;
    /// The voxel field (null before set-up); its chunk meshes are in world space.
    const VoxelTerrain* Voxels() const;
    /// Moves the chunks remeshed since the last call into out (sorted, each once); every chunk after a
    /// set-up. Meant for the one renderer that draws the terrain.
    void TakeChangedChunks(std::vector<int>& out);
    /// The ground's collider on this object (null before set-up).
    TriangleSourceCollider* GroundCollider() const;
    /// Every layer on which ray casts see the ground (0 before set-up).
    uint32_t RaycastLayers() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class TerrainKitRuntime;
    struct Runtime;
    /// Holds the run-time state; a copied component starts without any.
    struct RuntimeHolder {
        std::unique_ptr<Runtime> State;
        RuntimeHolder();
        RuntimeHolder(const RuntimeHolder&);
        RuntimeHolder& operator=(const RuntimeHolder&) = delete;
        ~RuntimeHolder();
    };

    VoxelTerrain* MutableVoxels() const;
    uint32_t Generation() const;
    /// Takes over freshly set-up voxels: colliders, ray-cast layers and physics refreshed.
    void Install(std::unique_ptr<VoxelTerrain> voxels);
    /// Tells physics where the strokes applied since the last call changed triangles (nothing when none).
    void NotifyChanged();
    void SyncRaycastColliders();
    void ReleaseColliders();

    RuntimeHolder _runtime;
};

}  // namespace engine::terrain

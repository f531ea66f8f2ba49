/*
 * Turns a terrain component's authored settings into a description for a voxel field and, once a
 * built field is handed in, connects that field to physics. Describe gathers the settings; Install
 * takes ownership of the field, points two triangle sources at it, and hooks up one ground
 * collider plus a child ray collider for each extra raycast layer. NotifyChanged later passes the
 * bounds of changed voxels on to the ground collider. The colliders hold plain pointers to sources
 * inside the runtime state, so they are detached before that state or the field goes away.
 */
#include "engine/terrain/Terrain.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/TriangleSourceCollider.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/terrain/TerrainRaycastCollider.h"
#include "engine/terrain/TerrainTriangleSource.h"

namespace engine::terrain {
namespace {

constexpr int kDefaultTextureLayers = 4;

}  // namespace

// Lives on the heap behind RuntimeHolder, so the addresses of Ground and RayOnly that colliders
// keep stay fixed for the component's lifetime. Origin is the field's origin as of the last
// Install, not the transform's current position.
struct Terrain::Runtime {
    std::unique_ptr<VoxelTerrain> Voxels;
    TerrainTriangleSource Ground{false};
    TerrainTriangleSource RayOnly{true};
    Ref<TriangleSourceCollider> Collider;
    std::vector<Ref<TerrainRaycastCollider>> RayColliders;
    glm::vec3 Origin{0.0f};
    uint32_t Generation = 0;
    uint32_t RaycastLayers = 0;
};

Terrain::RuntimeHolder::RuntimeHolder() : State(std::make_unique<Runtime>()) {}
// Copying deliberately shares nothing: the copy starts with a fresh Runtime, without voxels or
// colliders and with Generation 0. This is what lets Terrain's copy constructor be defaulted
// although Runtime owns a unique_ptr.
Terrain::RuntimeHolder::RuntimeHolder(const RuntimeHolder&) : RuntimeHolder() {}
Terrain::RuntimeHolder::~RuntimeHolder() = default;

Terrain::Terrain() = default;
Terrain::Terrain(const Terrain& other) = default;

// Must run before the members are destroyed, since the colliders may outlive this component and
// would keep pointers into the freed Runtime.
Terrain::~Terrain() {
    ReleaseColliders();
}

// A snapshot: the origin is read from the transform now, so moving the object afterwards does not
// alter a description already handed out. Only the number of texture layers goes in, not their
// names or tints.
TerrainDesc Terrain::Describe(int meshThreads) const {
    TerrainDesc desc;
    desc.Origin = GetTransform().Position();
    desc.ExtentX = ExtentX;
    desc.ExtentZ = ExtentZ;
    desc.Depth = Depth;
    desc.VoxelSize = VoxelSize;
    desc.SurfaceHeight = SurfaceHeight;
    desc.NoiseAmplitude = NoiseAmplitude;
    desc.NoiseFrequency = NoiseFrequency;
    desc.NoiseSeed = NoiseSeed;
    desc.Shapes = Shapes;
    desc.TextureLayers = TextureLayerCount();
    desc.ChunkSize = ChunkSize;
    desc.MeshThreads = meshThreads;
    desc.Id = Id;
    return desc;
}

int Terrain::TextureLayerCount() const {
    return TextureLayers.empty() ? kDefaultTextureLayers : static_cast<int>(TextureLayers.size());
}

bool Terrain::IsSetUp() const {
    return _runtime.State->Voxels != nullptr;
}

const VoxelTerrain* Terrain::Voxels() const {
    return _runtime.State->Voxels.get();
}

VoxelTerrain* Terrain::MutableVoxels() const {
    return _runtime.State->Voxels.get();
}

uint32_t Terrain::Generation() const {
    return _runtime.State->Generation;
}

// Without a field the caller's list is still emptied, so entries from an earlier call are not
// mistaken for new changes.
void Terrain::TakeChangedChunks(std::vector<int>& out) {
    if (VoxelTerrain* voxels = MutableVoxels()) {
        voxels->TakeChangedChunks(out);
    } else {
        out.clear();
    }
}

TriangleSourceCollider* Terrain::GroundCollider() const {
    return _runtime.State->Collider.Get();
}

uint32_t Terrain::RaycastLayers() const {
    return IsSetUp() ? _runtime.State->RaycastLayers : 0;
}

void Terrain::Awake() {
    // A copy of a set-up terrain's object brings colliders that still point at the original's sources.
    Runtime& rt = *_runtime.State;
    for (TriangleSourceCollider* c : GetObject().GetComponents<TriangleSourceCollider>()) {
        // Colliders that already read this component's own Ground are left attached.
        if (c->Source() != nullptr && c->Source() != &rt.Ground) {
            c->SetSource(nullptr);
        }
    }
}

// The colliders let go first, because their sources read the voxels that are freed next.
void Terrain::OnDestroy() {
    ReleaseColliders();
    _runtime.State->Voxels.reset();
}

void Terrain::ReleaseColliders() {
    Runtime& rt = *_runtime.State;
    // The ground collider is detached only while it still reads our source; one that has since
    // been given another source keeps it.
    if (TriangleSourceCollider* c = rt.Collider.Get(); c && c->Source() == &rt.Ground) {
        c->SetSource(nullptr);
    }
    for (const Ref<TerrainRaycastCollider>& ref : rt.RayColliders) {
        if (TerrainRaycastCollider* c = ref.Get()) {
            c->SetSource(nullptr);
        }
    }
}

// Needs a non-null field, as its description is read at once. Can be called again to replace the
// field: the existing colliders are kept and pointed at the new data.
void Terrain::Install(std::unique_ptr<VoxelTerrain> voxels) {
    Runtime& rt = *_runtime.State;
    // The old field stays alive until every collider reads the new one.
    std::unique_ptr<VoxelTerrain> old = std::exchange(rt.Voxels, std::move(voxels));
    const glm::vec3 oldSize = old ? old->BoundsMax() - old->BoundsMin() : glm::vec3(0.0f);
    rt.Origin = rt.Voxels->Desc().Origin;
    rt.Ground.Reset(rt.Voxels.get(), rt.Origin);
    rt.RayOnly.Reset(rt.Voxels.get(), rt.Origin);
    // Lets holders of an earlier value tell that the whole field was replaced.
    ++rt.Generation;

    SceneObject& object = GetObject();
    // A negative index keeps the object's present layer. This has to come before
    // SyncRaycastColliders, which reads the object's layer to decide which extra layers need a
    // child.
    if (Layer.Index >= 0) {
        object.SetLayer(Layer.Index);
    }
    TriangleSourceCollider* collider = rt.Collider.Get();
    if (!collider) {
        for (TriangleSourceCollider* c : object.GetComponents<TriangleSourceCollider>()) {
            // The ray collider is itself a TriangleSourceCollider, so the search has to pass over
            // it or it could be taken for the ground collider.
            if (!dynamic_cast<TerrainRaycastCollider*>(c)) {
                collider = c;
                break;
            }
        }
    }
    if (!collider) {
        collider = &object.AddComponent<TriangleSourceCollider>();
    }
    rt.Collider = collider;
    collider->SetSource(&rt.Ground);
    SyncRaycastColliders();

    // Bodies asleep on the old ground must notice the new one.
    const glm::vec3 size = glm::max(oldSize, rt.Voxels->BoundsMax() - rt.Voxels->BoundsMin());
    // The box is relative to the origin and takes the larger size per axis, covering both fields:
    // an old size of (64, 20, 64) and a new one of (32, 30, 32) give (64, 30, 64).
    collider->NotifyTrianglesChanged(glm::vec3(0.0f), size);
}

void Terrain::SyncRaycastColliders() {
    Runtime& rt = *_runtime.State;
    SceneObject& object = GetObject();
    const int ownLayer = object.Layer();
    // With own layer 3 and extra layers 3 and 5 the mask is 8 | 40 = 40, and the loop below sets
    // up a single child, for layer 5, since the ground collider already stands for layer 3.
    rt.RaycastLayers = (1u << ownLayer) | ExtraRaycastLayers.Value;

    // Ray colliders already among the children (from an earlier set-up, or copied with the object) are
    // reused; any left over are removed.
    std::vector<TerrainRaycastCollider*> available;
    for (Transform* child : GetTransform().Children()) {
        // A child awaiting destruction would take its collider with it, so it must not be reused.
        if (child->GetObject().IsDestroyPending()) {
            continue;
        }
        if (auto* c = child->GetObject().GetComponent<TerrainRaycastCollider>()) {
            available.push_back(c);
        }
    }
    rt.RayColliders.clear();
    size_t used = 0;
    for (int layer = 0; layer < 32; ++layer) {
        if (layer == ownLayer || !ExtraRaycastLayers.Contains(layer)) {
            continue;
        }
        TerrainRaycastCollider* c = nullptr;
        if (used < available.size()) {
            // Reuse goes by position in the child list, not by former layer, so name, layer, tag
            // and transform are all set again below. With children for layers 5 and 7 and only 7
            // still wanted, the first becomes layer 7 and the second is removed.
            c = available[used++];
        } else {
            SceneObject& child = object.GetScene()->CreateObject("", &object);
            c = &child.AddComponent<TerrainRaycastCollider>();
        }
        SceneObject& child = c->GetObject();
        child.SetName(fmt::format("{} ray layer {}", object.Name(), layer));
        child.SetLayer(layer);
        child.SetTag(object.Tag());
        child.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        // The quaternion takes w first, so this is the identity; together with zero offset and
        // unit scale it keeps the child aligned with the terrain object.
        child.GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        child.GetTransform().SetLocalScale(glm::vec3(1.0f));
        c->SetSource(&rt.RayOnly);
        rt.RayColliders.emplace_back(c);
    }
    for (size_t i = used; i < available.size(); ++i) {
        // Detached right away, because a destroyed object can linger as pending and its collider
        // should not read RayOnly meanwhile.
        available[i]->SetSource(nullptr);
        object.GetScene()->Destroy(available[i]->GetObject());
    }
}

void Terrain::NotifyChanged() {
    Runtime& rt = *_runtime.State;
    // Left unset until TakeChangedBounds returns true, so they may be read only past the check
    // below.
    glm::vec3 min, max;
    if (!rt.Voxels || !rt.Voxels->TakeChangedBounds(min, max)) {
        return;
    }
    if (TriangleSourceCollider* c = rt.Collider.Get()) {
        // Subtracts the origin stored at Install rather than the transform's position, matching
        // the frame the sources were given.
        c->NotifyTrianglesChanged(min - rt.Origin, max - rt.Origin);
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterTerrainTypes() {
    RegisterEnum<BrushShape>("BrushShape", {{"Sphere", BrushShape::Sphere},
                                            {"HalfSphere", BrushShape::HalfSphere},
                                            {"RoundedCube", BrushShape::RoundedCube},
                                            {"Stalagmite", BrushShape::Stalagmite}});
    RegisterEnum<ActionType>("ActionType", {{"Dig", ActionType::Dig},
                                            {"Add", ActionType::Add},
                                            {"Reset", ActionType::Reset},
                                            {"Paint", ActionType::Paint}});
    RegisterEnum<TerrainShapeKind>("TerrainShapeKind", {{"Hill", TerrainShapeKind::Hill},
                                                        {"Ridge", TerrainShapeKind::Ridge},
                                                        {"Plateau", TerrainShapeKind::Plateau},
                                                        {"Slope", TerrainShapeKind::Slope},
                                                        {"Ramp", TerrainShapeKind::Ramp}});
    RegisterRecord<TerrainShape>("TerrainShape")
        .Field("Kind", &TerrainShape::Kind)
        .Field("Center", &TerrainShape::Center)
        .Field("From", &TerrainShape::From)
        .Field("To", &TerrainShape::To)
        .Field("Radius", &TerrainShape::Radius)
        .Field("Width", &TerrainShape::Width)
        .Field("Edge", &TerrainShape::Edge)
        .Field("Height", &TerrainShape::Height);
    RegisterRecord<TerrainTextureLayer>("TerrainTextureLayer")
        .Field("Name", &TerrainTextureLayer::Name)
        .Field("Tint", &TerrainTextureLayer::Tint);
    RegisterComponent<Terrain>("Terrain")
        .Field("ExtentX", &Terrain::ExtentX)
        .Field("ExtentZ", &Terrain::ExtentZ)
        .Field("Depth", &Terrain::Depth)
        .Field("VoxelSize", &Terrain::VoxelSize)
        .Field("SurfaceHeight", &Terrain::SurfaceHeight)
        .Field("NoiseAmplitude", &Terrain::NoiseAmplitude)
        .Field("NoiseFrequency", &Terrain::NoiseFrequency)
        .Field("NoiseSeed", &Terrain::NoiseSeed)
        .Field("Shapes", &Terrain::Shapes)
        .Field("TextureLayers", &Terrain::TextureLayers)
        .Field("DeepColor", &Terrain::DeepColor)
        .Field("ChunkSize", &Terrain::ChunkSize)
        .Field("Id", &Terrain::Id)
        .Field("Layer", &Terrain::Layer)
        .Field("ExtraRaycastLayers", &Terrain::ExtraRaycastLayers);
    // Has no fields to register: its source is a runtime pointer that SyncRaycastColliders
    // assigns.
    RegisterComponent<TerrainRaycastCollider>("TerrainRaycastCollider");
}

}  // namespace engine::terrain

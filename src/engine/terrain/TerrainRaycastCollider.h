#pragma once
// The collider that shows a terrain on one more ray-cast layer: the terrain makes one on a child object per
// extra layer and feeds it a ray-only source, so ray casts on that layer hit the ground while bodies collide
// with the terrain's own collider only.

#include "engine/physics/TriangleSourceCollider.h"

namespace engine::terrain {

/// A TriangleSourceCollider that a Terrain owns for one of its ExtraRaycastLayers. A copy (template
/// instantiation) starts without a source; the copied terrain makes its own on set-up.
class TerrainRaycastCollider : public TriangleSourceCollider {
public:
    TerrainRaycastCollider() = default;
    TerrainRaycastCollider(const TerrainRaycastCollider& other) : TriangleSourceCollider(other) {
        SetSource(nullptr);
    }
};

}  // namespace engine::terrain

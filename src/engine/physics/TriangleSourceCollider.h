#pragma once
// Static ground whose triangles come from an ITriangleSource (the voxel terrain).

#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/ITriangleSource.h"

namespace engine {

/// Puts an ITriangleSource into the simulation as static concave ground. The source is not owned and must
/// outlive the collider (or be reset with SetSource(nullptr)). After the source's triangles change, call
/// NotifyTrianglesChanged for the changed box so bodies resting there drop their old contacts and wake up.
/// Ray casts against it are answered by the source's own Raycast.
class TriangleSourceCollider : public Collider {
public:
    TriangleSourceCollider() = default;
    /// A copy starts without a source: the source belongs to the original's owner, who may be gone by the
    /// time the copy is activated.
    TriangleSourceCollider(const TriangleSourceCollider& other) : Collider(other) {}

    /// Sets the source; a simulated collider switches to it at once.
    void SetSource(const ITriangleSource* source);
    const ITriangleSource* Source() const { return _source; }

    /// The triangles inside this box (source space) changed: refreshes contacts there and wakes the bodies.
    void NotifyTrianglesChanged(const glm::vec3& min, const glm::vec3& max);

private:
    const ITriangleSource* _source = nullptr;
};

}  // namespace engine

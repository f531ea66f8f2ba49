#pragma once
// The concave Bullet shape that reads its triangles from an ITriangleSource for every query box, so a change
// of the source needs no tree rebuild (private to the physics module).

#include <BulletCollision/CollisionShapes/btConcaveShape.h>

#include "engine/physics/ITriangleSource.h"

namespace engine {

class TriangleSourceShape : public btConcaveShape {
public:
    TriangleSourceShape(const ITriangleSource& source, const btVector3& scale);

    const ITriangleSource& Source() const { return *_source; }
    /// Re-reads the source's bounds (after its triangles changed).
    void RefreshBounds();

    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override;
    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void calculateLocalInertia(btScalar mass, btVector3& inertia) const override;
    void setLocalScaling(const btVector3& scaling) override;
    const btVector3& getLocalScaling() const override { return _scale; }
    const char* getName() const override { return "TriangleSource"; }

private:
    const ITriangleSource* _source;
    btVector3 _scale;
    btVector3 _localMin, _localMax;
};

}  // namespace engine

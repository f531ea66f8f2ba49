/*
 * Answers Bullet's triangle queries by converting the query box from scaled shape space to source
 * space, asking the source, and scaling each returned triangle back. Only the scaled bounds are
 * cached, and they go stale when the source changes until RefreshBounds is called. The source is
 * held by pointer and must outlive the shape.
 */
#include "engine/physics/TriangleSourceShape.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Scale factors close to zero would blow the query box up to infinity.
btScalar SafeInverse(btScalar s) {
    // For example 0.5 gives 2, while 0 gives the limit of 1e6.
    return std::abs(s) > btScalar(1e-6) ? btScalar(1) / s : btScalar(1e6);
}

}  // namespace

TriangleSourceShape::TriangleSourceShape(const ITriangleSource& source, const btVector3& scale)
    : _source(&source), _scale(scale) {
    // Not CUSTOM_CONCAVE_SHAPE_TYPE: Bullet takes that one for its signed-distance shape. Nothing in Bullet
    // treats this type specially, so every query goes through processAllTriangles.
    m_shapeType = FAST_CONCAVE_MESH_PROXYTYPE;
    RefreshBounds();
}

void TriangleSourceShape::RefreshBounds() {
    glm::vec3 lo(0.0f), hi(0.0f);
    _source->Bounds(lo, hi);
    // A negative scale swaps the corners, so the minimum and maximum are sorted out afterwards: x
    // from 0 to 4 at scale -2 gives 0 and -8, stored as -8 to 0.
    btVector3 a(lo.x * _scale.x(), lo.y * _scale.y(), lo.z * _scale.z());
    btVector3 b(hi.x * _scale.x(), hi.y * _scale.y(), hi.z * _scale.z());
    _localMin = a;
    _localMin.setMin(b);
    _localMax = a;
    _localMax.setMax(b);
}

void TriangleSourceShape::getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const {
    btTransformAabb(_localMin, _localMax, getMargin(), t, aabbMin, aabbMax);
}

void TriangleSourceShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                              const btVector3& aabbMax) const {
    const btVector3 inv(SafeInverse(_scale.x()), SafeInverse(_scale.y()), SafeInverse(_scale.z()));
    btVector3 a = aabbMin * inv;
    btVector3 b = aabbMax * inv;
    btVector3 lo = a, hi = a;
    lo.setMin(b);
    hi.setMax(b);
    const btVector3 scale = _scale;
    // Numbering restarts at 0 for each query, so an index identifies a triangle only within that
    // query, not across different boxes.
    int index = 0;
    _source->QueryTriangles(glm::vec3(lo.x(), lo.y(), lo.z()), glm::vec3(hi.x(), hi.y(), hi.z()),
                            [&](const glm::vec3* tri) {
                                btVector3 corners[3];
                                for (int i = 0; i < 3; ++i) {
                                    corners[i] = btVector3(tri[i].x, tri[i].y, tri[i].z) * scale;
                                }
                                callback->processTriangle(corners, 0, index++);
                            });
}

void TriangleSourceShape::calculateLocalInertia(btScalar, btVector3& inertia) const {
    // Static ground only.
    inertia.setValue(0, 0, 0);
}

void TriangleSourceShape::setLocalScaling(const btVector3& scaling) {
    _scale = scaling;
    // The cached bounds include the scale, so they have to be recomputed after it changes.
    RefreshBounds();
}

}  // namespace engine

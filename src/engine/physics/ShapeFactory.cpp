/*
 * Works in two stages: Describe reduces a collider and its scale to a plain value that can be
 * compared, and Build makes the Bullet shape from that value alone. Because scale is already
 * worked into the convex sizes, Build and Volume read the same Params, whose meaning depends on
 * Kind. Concave kinds instead carry a scale and an unowned pointer to their triangles, which must
 * stay alive as long as the built shape.
 */
#include "engine/physics/ShapeFactory.h"

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TriangleSourceCollider.h"
#include "engine/physics/TriangleSourceShape.h"

namespace engine {
namespace {

// Lower limit for half extents and radii, so a zero size or scale still gives a shape with some
// volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;

float MaxOf(const glm::vec3& v) {
    return std::max({v.x, v.y, v.z});
}

}  // namespace

// Sizes use the absolute scale, but the convex offsets use the signed one, so mirroring moves the
// centre to the other side: a Center.x of 1 at scale -2 gives -2. A collider type matched by no
// branch keeps Kind None, for which Build returns an empty result.
ShapeDesc ShapeFactory::Describe(const Collider& collider, const glm::vec3& lossyScale) {
    ShapeDesc d;
    const glm::vec3 scale = glm::abs(lossyScale);
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        d.Kind = ShapeDesc::Type::Box;
        d.Offset = box->Center * lossyScale;
        d.Params = glm::vec4(glm::max(glm::abs(box->Size) * scale * 0.5f, glm::vec3(kMinExtent)), 0.0f);
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        d.Kind = ShapeDesc::Type::Sphere;
        d.Offset = sphere->Center * lossyScale;
        // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 at scale (1,
        // 2, 3) becomes 1.5.
        d.Params.x = std::max(std::abs(sphere->Radius) * MaxOf(scale), kMinExtent);
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        d.Kind = ShapeDesc::Type::Capsule;
        d.Offset = capsule->Center * lossyScale;
        int axis = std::clamp(static_cast<int>(capsule->Direction), 0, 2);
        // The modulo picks the two axes across the capsule; for axis 1 these are 2 and 0.
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float radius = std::max(std::abs(capsule->Radius) * across, kMinExtent);
        float halfHeight = std::abs(capsule->Height) * scale[axis] * 0.5f;
        // Height includes the round caps, so the radius is taken off: radius 0.5 and height 2 at
        // scale 1 leave a half cylinder of 0.5. A height below the diameter gives 0, which is a
        // sphere.
        d.Params = glm::vec4(radius, std::max(halfHeight - radius, 0.0f), static_cast<float>(axis), 0.0f);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
        d.Kind = ShapeDesc::Type::Mesh;
        d.Scale = scale;
        // Only the address is kept, so comparing descriptions notices a different mesh but not
        // edits inside the same one.
        d.Data = mesh->GetMesh().get();
    } else if (const auto* source = dynamic_cast<const TriangleSourceCollider*>(&collider)) {
        d.Kind = ShapeDesc::Type::Source;
        d.Scale = scale;
        d.Data = source->Source();
    }
    return d;
}

BuiltShape ShapeFactory::Build(const ShapeDesc& d) {
    BuiltShape out;
    switch (d.Kind) {
        case ShapeDesc::Type::None:
            break;
        case ShapeDesc::Type::Box: {
            glm::vec3 half(d.Params);
            // The margin is at most a fifth of the smallest half extent: 0.1 gives 0.02, and from
            // 0.2 upwards it stays at 0.04.
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Bullet keeps the margin inside the box; small boxes get a smaller one.
            box->setMargin(std::min(kBoxMargin, std::min({half.x, half.y, half.z}) * 0.2f));
            out.Shape = std::move(box);
            break;
        }
        case ShapeDesc::Type::Sphere:
            out.Shape = std::make_unique<btSphereShape>(d.Params.x);
            break;
        case ShapeDesc::Type::Capsule: {
            float radius = d.Params.x;
            // Bullet's capsule height is the cylinder between the cap centres, without the caps,
            // which is twice Params.y.
            float height = d.Params.y * 2.0f;
            switch (static_cast<int>(d.Params.z)) {
                case 0:
                    out.Shape = std::make_unique<btCapsuleShapeX>(radius, height);
                    break;
                case 2:
                    out.Shape = std::make_unique<btCapsuleShapeZ>(radius, height);
                    break;
                default:
                    out.Shape = std::make_unique<btCapsuleShape>(radius, height);
                    break;
            }
            break;
        }
        case ShapeDesc::Type::Mesh: {
            const auto* mesh = static_cast<const MeshCollider::Mesh*>(d.Data);
            // Fewer than three indices make no triangle, so the result stays empty.
            if (!mesh || mesh->Indices.size() < 3) {
                break;
            }
            // Bullet reads the indices and positions in place through these pointers and strides;
            // nothing is copied. The integer division drops an incomplete last triangle, so 7
            // indices give 2.
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(mesh->Indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh->Indices.data());
            part.m_triangleIndexStride = 3 * sizeof(uint32_t);
            part.m_numVertices = static_cast<int>(mesh->Positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh->Positions.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
            shape->setLocalScaling(ToBt(d.Scale));
            // The shape refers to this array, so both are handed over together. BuiltShape
            // declares Mesh before Shape and therefore destroys the shape first.
            out.Mesh = std::move(array);
            out.Shape = std::move(shape);
            break;
        }
        case ShapeDesc::Type::Source:
            if (d.Data) {
                out.Shape = std::make_unique<TriangleSourceShape>(
                    *static_cast<const ITriangleSource*>(d.Data), ToBt(d.Scale));
            }
            break;
    }
    return out;
}

// Box params are half extents, hence the factor 8. A capsule is its cylinder plus one full sphere
// for the two caps: radius 0.5 and half cylinder 0.5 give about 0.785 + 0.524 = 1.309. The other
// kinds count as 0.
float ShapeFactory::Volume(const ShapeDesc& d) {
    const float pi = glm::pi<float>();
    switch (d.Kind) {
        case ShapeDesc::Type::Box:
            return 8.0f * d.Params.x * d.Params.y * d.Params.z;
        case ShapeDesc::Type::Sphere:
            return 4.0f / 3.0f * pi * d.Params.x * d.Params.x * d.Params.x;
        case ShapeDesc::Type::Capsule: {
            float r = d.Params.x;
            return pi * r * r * (2.0f * d.Params.y) + 4.0f / 3.0f * pi * r * r * r;
        }
        default:
            return 0.0f;
    }
}

}  // namespace engine

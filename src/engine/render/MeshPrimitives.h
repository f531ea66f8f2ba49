#pragma once
// Procedural meshes the content names by id ("meshes/cube" ...). Every shape is centred on the origin with
// outward normals and UVs.

#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

/// A cube with sides of `size`, one flat normal per face.
MeshData MakeCube(float size = 1.0f);
/// A UV sphere.
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// A capped cylinder standing on the y axis.
MeshData MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
/// A capsule standing on the y axis; `height` includes both caps.
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 6);
/// A square on the xz plane facing +y, cut into `subdivisions` × `subdivisions` cells.
MeshData MakePlane(float size = 10.0f, int subdivisions = 10);
/// A cone with its base down and its tip up, `height` tall.
MeshData MakeCone(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// A square on the xy plane facing -z (towards a camera looking along +z).
MeshData MakeQuad(float size = 1.0f);

/// The shape with that name ("Cube", "Sphere", "Cylinder", "Capsule", "Plane", "Cone", "Quad") in its default
/// size, or empty data for an unknown name.
MeshData MakePrimitive(std::string_view name, int detail = 0);

}  // namespace engine

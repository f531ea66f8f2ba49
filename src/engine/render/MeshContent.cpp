// The "Mesh" content document: a procedural shape or authored vertex data.
//
//     {"type": "Mesh", "Primitive": "Sphere", "Detail": 32}
//     {"type": "Mesh", "Positions": [[0, 0, 0], [1, 0, 0], [0, 1, 0]], "Indices": [0, 2, 1],
//      "Normals": [...], "UVs": [...], "Colors": ["#FF8040", ...], "Dynamic": false}
//
// Positions, normals and UVs may also be written as flat number arrays. Without normals, smooth normals
// are computed.

#include <algorithm>

#include "engine/render/Mesh.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

// Reads an optional array of N-component vectors in either of two forms, told apart by the first
// element alone: a number means a flat list, anything else goes to the Codec. A missing key leaves
// `out` as it was.
template <int N, class V>
void ReadVectors(const Json& doc, const char* key, std::vector<V>& out, ReadContext& ctx) {
    auto it = doc.find(key);
    if (it == doc.end()) {
        return;
    }
    ctx.FieldPath = key;
    if (!it->is_array()) {
        ctx.Fail("expected an array");
    }
    out.clear();
    if (!it->empty() && (*it)[0].is_number()) {
        // A flat list is cut into groups of N, so six numbers with N = 3 make two vectors. The
        // check also keeps the inner loop from reading past the end of the array.
        if (it->size() % N != 0) {
            ctx.Fail("a flat array needs a multiple of " + std::to_string(N) + " numbers, got " +
                     std::to_string(it->size()));
        }
        for (size_t i = 0; i < it->size(); i += N) {
            V v;
            for (int c = 0; c < N; ++c) {
                if (!(*it)[i + c].is_number()) {
                    ctx.Fail("expected numbers only");
                }
                v[c] = (*it)[i + c].template get<float>();
            }
            out.push_back(v);
        }
    } else {
        Codec<std::vector<V>>::Read(*it, out, ctx);
    }
    ctx.FieldPath.clear();
}

void FillMesh(Asset& asset, const Json& doc, ReadContext& ctx) {
    auto& mesh = static_cast<Mesh&>(asset);
    static const std::vector<std::string> kKnown = {"type", "Primitive", "Detail",  "Positions", "Normals",
                                                    "UVs",  "Colors",    "Indices", "Dynamic"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Unknown keys are refused up front; a misspelt "Normal" fails here instead of leaving the
        // mesh with computed normals unnoticed.
        if (std::find(kKnown.begin(), kKnown.end(), it.key()) == kKnown.end()) {
            ctx.FieldPath = it.key();
            ctx.Fail("unknown mesh field");
        }
    }
    bool dynamic = false;
    if (auto it = doc.find("Dynamic"); it != doc.end()) {
        ctx.FieldPath = "Dynamic";
        Codec<bool>::Read(*it, dynamic, ctx);
    }
    mesh.SetUsage(dynamic ? MeshUsage::Dynamic : MeshUsage::Static);

    MeshData data;
    if (auto it = doc.find("Primitive"); it != doc.end()) {
        ctx.FieldPath = "Primitive";
        std::string name;
        Codec<std::string>::Read(*it, name, ctx);
        if (doc.contains("Positions") || doc.contains("Indices")) {
            ctx.Fail("a primitive mesh takes no Positions or Indices");
        }
        // Without a "Detail" key MakePrimitive gets 0, the same as its default argument. The range
        // of 3 to 256 applies to a written value, so an authored 0 is refused.
        int detail = 0;
        if (auto d = doc.find("Detail"); d != doc.end()) {
            ctx.FieldPath = "Detail";
            Codec<int>::Read(*d, detail, ctx);
            if (detail < 3 || detail > 256) {
                ctx.Fail("the detail must be between 3 and 256");
            }
            ctx.FieldPath = "Primitive";
        }
        data = MakePrimitive(name, detail);
        // MakePrimitive answers an unknown name with empty data, which makes empty positions the
        // test for a bad name.
        if (data.Positions.empty()) {
            ctx.Fail("unknown primitive '" + name +
                     "' (Cube, Sphere, Cylinder, Capsule, Plane, Cone or Quad)");
        }
    } else {
        if (!doc.contains("Positions") || !doc.contains("Indices")) {
            ctx.Fail("a mesh needs a Primitive, or Positions and Indices");
        }
        ReadVectors<3>(doc, "Positions", data.Positions, ctx);
        ReadVectors<3>(doc, "Normals", data.Normals, ctx);
        ReadVectors<2>(doc, "UVs", data.UVs, ctx);
        if (auto it = doc.find("Colors"); it != doc.end()) {
            ctx.FieldPath = "Colors";
            std::vector<Color> colors;
            Codec<std::vector<Color>>::Read(*it, colors, ctx);
            for (const Color& c : colors) {
                data.Colors.push_back(c.ToVec4());
            }
        }
        ctx.FieldPath = "Indices";
        // Indexing a const document with an absent key is not allowed, so this depends on the
        // contains check at the top of the branch.
        Codec<std::vector<uint32_t>>::Read(doc["Indices"], data.Indices, ctx);
        ctx.FieldPath.clear();
        // An authored but empty "Normals" array counts as no normals. The computation needs both
        // positions and indices, so it comes after they are read.
        if (data.Normals.empty()) {
            data.RecalculateNormals();
        }
    }
    ctx.FieldPath.clear();
    mesh.SetData(std::move(data));
    std::string error;
    // Upload checks that the channels and indices fit together and computes the bounds. The field
    // path is already cleared because such an error concerns the mesh as a whole.
    if (!mesh.Upload(&error)) {
        ctx.Fail(error);
    }
}

}  // namespace

/// Registers the authored types of this file with the reflection registry.
void RegisterMeshContentTypes() {
    // FillMesh casts the asset to Mesh without a check, so the factory must make one. The usage it
    // starts with is overwritten from "Dynamic".
    RegisterAssetLoader(
        "Mesh", AssetLoader{[] { return std::unique_ptr<Asset>(std::make_unique<Mesh>()); }, FillMesh});
}

}  // namespace engine

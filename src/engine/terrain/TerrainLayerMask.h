#pragma once
// The physics layers a terrain sits on, as authored on the Terrain component: one layer for its collider
// and a mask of further layers on which ray casts also see the ground. Content gives a layer by number or
// name and a mask by number, one name or a list of names (resolved with the layer settings).

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace engine::terrain {

/// One physics layer; -1 leaves the object's own layer as it is.
struct TerrainLayer {
    int Index = -1;
    bool operator==(const TerrainLayer&) const = default;
};

/// A bit mask over the 32 layers.
struct TerrainLayerMask {
    uint32_t Value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((Value >> layer) & 1u) != 0; }
    bool operator==(const TerrainLayerMask&) const = default;
};

}  // namespace engine::terrain

namespace engine {

template <>
struct HasOwnCodec<terrain::TerrainLayer> : std::true_type {};
template <>
struct HasOwnCodec<terrain::TerrainLayerMask> : std::true_type {};

/// A layer in content: its number (-1 for the object's own) or its name.
template <>
struct Codec<terrain::TerrainLayer> {
    static void Read(const Json& v, terrain::TerrainLayer& out, ReadContext& ctx);
    static Json Write(const terrain::TerrainLayer& layer) { return layer.Index; }
    static void Remap(terrain::TerrainLayer&, const RemapTable&) {}
};

/// A mask in content: a number, a layer name or a list of layer names.
template <>
struct Codec<terrain::TerrainLayerMask> {
    static void Read(const Json& v, terrain::TerrainLayerMask& out, ReadContext& ctx);
    static Json Write(const terrain::TerrainLayerMask& mask) { return mask.Value; }
    static void Remap(terrain::TerrainLayerMask&, const RemapTable&) {}
};

}  // namespace engine

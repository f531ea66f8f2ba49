#pragma once
// A set of layers as one bit mask, for ray tests and collision filters. Content gives it as a list of layer
// names (["Ground", "Underground"]), one name, or the mask number.

#include <cstdint>

#include "engine/scene/Reflection.h"

namespace game {

/// A bit mask over the 32 scene layers.
struct LayerMask {
    uint32_t Value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (Value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

}  // namespace game

namespace engine {

template <>
struct HasOwnCodec<game::LayerMask> : std::true_type {};

/// Layer masks in content: a number, a layer name, or a list of layer names (resolved with the layer
/// settings).
template <>
struct Codec<game::LayerMask> {
    static void Read(const Json& v, game::LayerMask& out, ReadContext& ctx);
    static Json Write(const game::LayerMask& mask) { return mask.Value; }
    static void Remap(game::LayerMask&, const RemapTable&) {}
};

}  // namespace engine

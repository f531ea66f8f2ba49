/*
 * Reads a layer mask from content in three forms: a number is the mask itself, a name gives one
 * bit, and a list joins the bits of its names.
 */
#include "game/core/LayerMask.h"

#include "engine/scene/Layers.h"

namespace engine {
namespace {

uint32_t LayerBit(const Json& name, ReadContext& ctx) {
    if (!name.is_string()) {
        detail::Expected(name, "a layer name", ctx);
    }
    // Without layer settings in the context, every name counts as unknown.
    int layer = ctx.Layers ? ctx.Layers->NameToLayer(name.get<std::string>()) : -1;
    if (layer < 0) {
        ctx.Fail("unknown layer '" + name.get<std::string>() + "'");
    }
    // Layer 3 gives 1 << 3 = 8.
    return 1u << layer;
}

}  // namespace

void Codec<game::LayerMask>::Read(const Json& v, game::LayerMask& out, ReadContext& ctx) {
    if (v.is_number_unsigned() || v.is_number_integer()) {
        // Read into a wider type so that the range is checked before the cast to 32 bits could
        // wrap it.
        long long value = v.get<long long>();
        if (value < 0 || value > 0xFFFFFFFFll) {
            ctx.Fail("a layer mask must be a number from 0 to 4294967295");
        }
        out.Value = static_cast<uint32_t>(value);
        return;
    }
    if (v.is_string()) {
        out.Value = LayerBit(v, ctx);
        return;
    }
    if (v.is_array()) {
        // An empty list gives 0, which contains no layer; a repeated name changes nothing, because
        // its bit is already set.
        uint32_t mask = 0;
        for (const Json& name : v) {
            mask |= LayerBit(name, ctx);
        }
        out.Value = mask;
        return;
    }
    detail::Expected(v, "a layer mask (a number, a layer name or a list of layer names)", ctx);
}

}  // namespace engine

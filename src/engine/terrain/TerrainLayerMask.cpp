/*
 * Reads a terrain's layer settings from JSON, either as one layer or as a bit mask of layers. Both
 * codecs accept a whole number or a name, the mask also a list of names, and names go through
 * LayerByName, which needs the layer settings in the read context.
 */
#include "engine/terrain/TerrainLayerMask.h"

#include "engine/scene/Layers.h"

namespace engine {
namespace {

int LayerByName(const Json& v, ReadContext& ctx) {
    if (!v.is_string()) {
        detail::Expected(v, "a layer name", ctx);
    }
    const std::string name = v.get<std::string>();
    // The lines below rely on Fail not returning: the table is dereferenced next, and callers
    // shift by the result, which must not be negative.
    if (!ctx.Layers) {
        ctx.Fail("layer '" + name + "' cannot be resolved: no layer settings are loaded");
    }
    const int layer = ctx.Layers->NameToLayer(name);
    if (layer < 0) {
        ctx.Fail("unknown layer '" + name + "'");
    }
    return layer;
}

}  // namespace

void Codec<terrain::TerrainLayer>::Read(const Json& v, terrain::TerrainLayer& out, ReadContext& ctx) {
    if (v.is_number_integer()) {
        int index = 0;
        Codec<int>::Read(v, index, ctx);
        // Only the numeric form can give -1; a name yields a real layer.
        if (index < -1 || index >= LayerTable::kCount) {
            ctx.Fail("a layer number must be -1 (the object's own layer) or 0..31");
        }
        out.Index = index;
        return;
    }
    if (v.is_string()) {
        out.Index = LayerByName(v, ctx);
        return;
    }
    detail::Expected(v, "a layer (a number or a layer name)", ctx);
}

void Codec<terrain::TerrainLayerMask>::Read(const Json& v, terrain::TerrainLayerMask& out, ReadContext& ctx) {
    if (v.is_number_integer()) {
        const long long value = v.get<long long>();
        if (value < 0 || value > 0xFFFFFFFFll) {
            ctx.Fail("a layer mask must be a number from 0 to 4294967295");
        }
        out.Value = static_cast<uint32_t>(value);
        return;
    }
    if (v.is_string()) {
        out.Value = 1u << LayerByName(v, ctx);
        return;
    }
    if (v.is_array()) {
        // Names on layers 3 and 5 give 8 | 32 = 40; repeats change nothing and an empty list gives
        // 0. Numbers inside the list are refused by LayerByName.
        uint32_t mask = 0;
        for (const Json& name : v) {
            mask |= 1u << LayerByName(name, ctx);
        }
        out.Value = mask;
        return;
    }
    detail::Expected(v, "a layer mask (a number, a layer name or a list of layer names)", ctx);
}

}  // namespace engine

/*
 * Maps layer names to indices by linear search over a fixed table, and folds lists of names into a
 * bit mask where layer i is bit i.
 */
#include "engine/scene/Layers.h"

namespace engine {

LayerTable::LayerTable() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
}

int LayerTable::NameToLayer(std::string_view name) const {
    // Unnamed slots hold empty strings, so without this test an empty name would match index 3 of
    // a fresh table.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kCount; ++i) {
        if (_names[i] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
    static const std::string kEmpty;
    if (layer < 0 || layer >= kCount) {
        return kEmpty;
    }
    return _names[layer];
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) {
        _names[layer] = std::move(name);
    }
}

uint32_t LayerTable::GetMask(const std::vector<std::string>& names) const {
    uint32_t mask = 0;
    for (const auto& n : names) {
        int layer = NameToLayer(n);
        if (layer >= 0) {
            // "Water" and "UI" give (1 << 4) | (1 << 5) = 48.
            mask |= 1u << layer;
        }
    }
    return mask;
}

}  // namespace engine

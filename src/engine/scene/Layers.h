#pragma once
// The 32 named layers of the game, authored in content ("settings/layers"). Objects sit on one layer;
// ray casts and the physics collision matrix speak in layer masks.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LayerTable {
public:
    static constexpr int kCount = 32;
    LayerTable();

    /// The index of a named layer, or -1.
    int NameToLayer(std::string_view name) const;
    /// The name of a layer ("" for an unnamed one or an index out of range).
    const std::string& LayerToName(int layer) const;
    void SetName(int layer, std::string name);
    /// The mask of the named layers; unknown names are ignored.
    uint32_t GetMask(const std::vector<std::string>& names) const;

private:
    std::array<std::string, kCount> _names;
};

}  // namespace engine

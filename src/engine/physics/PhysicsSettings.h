#pragma once
// The content document "PhysicsSettings": gravity and the pairs of layers that never collide.
//
//     { "type": "PhysicsSettings", "Gravity": [0, -9.81, 0],
//       "IgnoreCollisions": [["Player", "Pickups"], ["Debris", "Debris"]] }
//
// Layers are named as in the layer settings. Both members are optional.

#include <glm/vec3.hpp>

#include <utility>
#include <vector>

#include "engine/scene/Assets.h"

namespace engine {

/// Gravity and the layer pairs that do not collide; applied with PhysicsWorld::ApplySettings.
class PhysicsSettings : public Asset {
public:
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    std::vector<std::pair<int, int>> IgnoredLayerPairs;
};

}  // namespace engine

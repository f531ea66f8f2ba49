#pragma once
// The sun: a directional light shining along its object's forward axis. The first enabled one in the scene
// lights it; without one the render settings' light is used.

#include "engine/core/Color.h"
#include "engine/scene/SceneComponent.h"

namespace engine {

/// A directional light.
class Light : public SceneComponent {
public:
    Color LightColor = Color::FromHex(0xFFF4E6);
    float Intensity = 0.78f;
};

}  // namespace engine

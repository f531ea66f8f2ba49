#pragma once
// The scene's look: the sun when no Light component is present, the sky and ground ambient, the toon ramp,
// fog and the blob shadows. Content may carry one as a "RenderSettings" document; the renderer starts from
// these defaults otherwise.

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/scene/Assets.h"

namespace engine {

/// Lighting, ramp, fog and shadow settings of a scene.
class RenderSettings : public Asset {
public:
    /// Direction the sunlight travels (towards the ground), used when the scene has no Light.
    glm::vec3 LightDirection{-0.35f, -1.0f, 0.45f};
    Color LightColor = Color::FromHex(0xFFF4E6);
    float LightIntensity = 0.78f;
    Color AmbientSky = Color::FromHex(0xC6DDF2);
    Color AmbientGround = Color::FromHex(0xD9BFA0);
    float AmbientIntensity = 0.38f;

    /// Bands of the toon ramp: 2 or 3.
    int ToonBands = 3;
    /// Width of the smooth step between bands (in N·L).
    float ToonSoftness = 0.08f;
    /// How much sunlight the shadowed side keeps (0..1).
    float ShadowFloor = 0.18f;

    Color FogColor = Color::FromHex(0xBDE6F5);
    /// Fog starts and is full at these distances from the camera; FogEnd <= FogStart turns it off.
    float FogStart = 0.0f;
    float FogEnd = 0.0f;

    /// Blob shadows: colour (alpha = darkness), and how far below an object its disc still reaches, fading
    /// with the distance (an item held high casts a fainter shadow).
    Color ShadowColor = Color(0.24f, 0.14f, 0.12f, 0.55f);
    float ShadowFadeHeight = 1.5f;
};

}  // namespace engine

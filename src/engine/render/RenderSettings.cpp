/*
 * Ties the fields of the settings asset to the names that content uses, through member pointers in
 * one chained registration. No range is given here, so the code that reads a setting has to bound
 * it: the renderer clamps ToonBands to 2..3 and ShadowFloor to 0..1 when it fills the frame's
 * uniforms.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

/// Registers the authored types of this file with the reflection registry.
void RegisterRenderSettingsTypes() {
    RegisterAsset<RenderSettings>("RenderSettings")
        .Field("LightDirection", &RenderSettings::LightDirection)
        .Field("LightColor", &RenderSettings::LightColor)
        .Field("LightIntensity", &RenderSettings::LightIntensity)
        .Field("AmbientSky", &RenderSettings::AmbientSky)
        .Field("AmbientGround", &RenderSettings::AmbientGround)
        .Field("AmbientIntensity", &RenderSettings::AmbientIntensity)
        .Field("ToonBands", &RenderSettings::ToonBands)
        .Field("ToonSoftness", &RenderSettings::ToonSoftness)
        .Field("ShadowFloor", &RenderSettings::ShadowFloor)
        .Field("FogColor", &RenderSettings::FogColor)
        .Field("FogStart", &RenderSettings::FogStart)
        .Field("FogEnd", &RenderSettings::FogEnd)
        .Field("ShadowColor", &RenderSettings::ShadowColor)
        .Field("ShadowFadeHeight", &RenderSettings::ShadowFadeHeight);
}

}  // namespace engine

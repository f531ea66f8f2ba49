#include "engine/render/Light.h"

#include "engine/scene/Reflection.h"

namespace engine {

/// Registers the authored types of this file with the reflection registry.
void RegisterLightTypes() {
    RegisterComponent<Light>("Light")
        .Field("Color", &Light::LightColor)
        .Field("Intensity", &Light::Intensity);
}

}  // namespace engine

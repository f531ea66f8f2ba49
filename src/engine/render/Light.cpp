/*
 * Registers Light as a scene component during static initialisation, with its colour and intensity
 * as named fields.
 */
#include "engine/render/Light.h"

#include "engine/scene/Reflection.h"

namespace engine {
namespace {
const bool kRegistered = [] {
    RegisterComponent<Light>("Light")
        .Field("Color", &Light::LightColor)
        .Field("Intensity", &Light::Intensity);
    return true;
}();
}  // namespace
}  // namespace engine

/*
 * Registers the outline's settings under their content names during static initialisation, so no
 * other code has to call anything here.
 */
#include "engine/render/Outline.h"

#include "engine/scene/Reflection.h"

namespace engine {
namespace {
const bool kRegistered = [] {
    RegisterComponent<Outline>("Outline")
        .Field("Color", &Outline::OutlineColor)
        .Field("Width", &Outline::Width)
        .Field("ShowThroughGeometry", &Outline::ShowThroughGeometry)
        .Field("FillOpacity", &Outline::FillOpacity);
    return true;
}();
}  // namespace
}  // namespace engine

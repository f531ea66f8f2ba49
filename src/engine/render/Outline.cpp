#include "engine/render/Outline.h"

#include "engine/scene/Reflection.h"

namespace engine {

/// Registers the authored types of this file with the reflection registry.
void RegisterOutlineTypes() {
    RegisterComponent<Outline>("Outline")
        .Field("Color", &Outline::OutlineColor)
        .Field("Width", &Outline::Width)
        .Field("ShowThroughGeometry", &Outline::ShowThroughGeometry)
        .Field("FillOpacity", &Outline::FillOpacity)
        .Field("IncludeChildren", &Outline::IncludeChildren);
}

}  // namespace engine

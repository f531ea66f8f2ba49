#pragma once

#include "engine/core/Color.h"

namespace engine {

/// A component whose colour animation curves may drive ("color" and "alpha" properties), such as meshes, UI
/// images and labels.
class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetAnimatedColor() const = 0;
    virtual void SetAnimatedColor(const Color& color) = 0;
};

}  // namespace engine

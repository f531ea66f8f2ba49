#pragma once
// Development-only scene objects (test buttons, measuring aids) carry this and vanish from shipped builds.

#include "engine/scene/SceneComponent.h"

namespace game {

/// Destroys its own scene object when it is created in a build that is not a development build.
class DestroyInReleaseBuild : public engine::SceneComponent {
public:
    void Awake() override;
};

}  // namespace game

#include "game/debug/DestroyInReleaseBuild.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "game/debug/AppMode.h"

namespace game {

void DestroyInReleaseBuild::Awake() {
    if (!BuildMode::IsDevelopmentBuild() && !BuildMode::IsEditor()) {
        GetScene()->Destroy(GetObject());
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterDestroyInReleaseBuildTypes() {
    engine::RegisterComponent<DestroyInReleaseBuild>("DestroyInReleaseBuild");
}

}  // namespace game

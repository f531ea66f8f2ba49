/*
 * Removes the owning object through its scene during Awake, unless the build counts as a
 * development one, which a test override can change.
 */
#include "game/debug/DestroyInReleaseBuild.h"

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "game/debug/AppMode.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<DestroyInReleaseBuild>("DestroyInReleaseBuild");
    return true;
}();

}  // namespace

void DestroyInReleaseBuild::Awake() {
    if (!BuildMode::IsDevelopmentBuild() && !BuildMode::IsEditor()) {
        GetScene()->Destroy(GetObject());
    }
}

}  // namespace game

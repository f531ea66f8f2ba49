#pragma once
// The mark of a pooled copy.

#include "engine/scene/Assets.h"
#include "engine/scene/SceneComponent.h"

namespace game {

/// Added to every copy a pool makes; `PrefabRef` is the template the copy was made from, so the copy can find
/// its way back to its pool.
class PoolObject final : public engine::SceneComponent {
public:
    engine::AssetRef<engine::Template> PrefabRef;
};

}  // namespace game

#include "game/services/PoolObject.h"

#include "engine/scene/Reflection.h"

namespace game {

/// Registers the authored types of this file with the reflection registry.
void RegisterPoolObjectTypes() {
    engine::RegisterComponent<PoolObject>("PoolObject").Field("PrefabRef", &PoolObject::PrefabRef);
}

}  // namespace game

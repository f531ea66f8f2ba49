/*
 * Registers the pooled-copy marker and its template reference for scene content during static
 * initialisation.
 */
#include "game/services/PoolObject.h"

#include "engine/scene/Reflection.h"

namespace game {
namespace {

const bool kRegistered = [] {
    engine::RegisterComponent<PoolObject>("PoolObject").Field("PrefabRef", &PoolObject::PrefabRef);
    return true;
}();

}  // namespace
}  // namespace game

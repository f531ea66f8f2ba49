#pragma once
// Entity-bearing children that come with a spawned object.

#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/scene/SceneComponent.h"
#include "game/core/MonoEntity.h"

namespace game {

/// Lists the `MonoEntity` children of an object (authored, or collected by GetAllChildren) so that spawning
/// the object gives each of them an entity, and removing it removes their entities and objects too.
class MonoEntitiesContainer final : public engine::SceneComponent {
public:
    std::vector<engine::Ref<MonoEntity>> MonoEntities;

    /// Gives every listed child, in list order, a new entity of `world`.
    void ProvideMonoEntityChildren(engine::ecs::World& world);
    /// Replaces the list with every MonoEntity of the object's children and descendants, inactive ones
    /// included, in hierarchy order; the object's own MonoEntity is left out.
    void GetAllChildren();
    /// For every listed child whose entity is alive: destroys the scene object of its GameObjectProvider and
    /// the entity.
    void DisposeMonoEntityChildren();
};

}  // namespace game

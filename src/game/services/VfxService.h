#pragma once
// One-shot visual effects: dust when something comes out of the ground, the shovel's level-up glow, the
// dynamite's blast. Each is a copy of an effect template that removes itself after a while.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Transform.h"
#include "game/data/ContentRefs.h"

namespace game {

class SharedData;
class PrefabFactory;

/// Spawns effect templates through the object factory. A plain service, created once by the entry point with
/// the data hub and the factory, injected into the systems that declare it.
class VfxService {
public:
    VfxService(SharedData& data, PrefabFactory& prefabFactory);
    VfxService(const VfxService&) = delete;
    VfxService& operator=(const VfxService&) = delete;

    /// A copy of the effect at `position` and `rotation` under `parent` (null = the scene root), returned
    /// through the factory (to its pool when it has one) once BalanceData.DespawnVfxTime has passed. Returns
    /// its entity; a missing template spawns nothing and returns a null handle.
    engine::ecs::Entity CreateVFX(const TemplateRef& prefab, const glm::vec3& position,
                                  const glm::quat& rotation, engine::Transform* parent);
    /// The same effect, staying until something removes it.
    engine::ecs::Entity CreateVFXWithoutDespawnTimer(const TemplateRef& prefab, const glm::vec3& position,
                                                     const glm::quat& rotation, engine::Transform* parent);

    /// The effects made here whose entities are still alive: `template`, `position` and `timeLeft` (the
    /// despawn countdown's seconds, null for an effect without one).
    engine::Json Describe();

private:
    engine::ecs::Entity Spawn(const TemplateRef& prefab, const glm::vec3& position, const glm::quat& rotation,
                              engine::Transform* parent);

    struct Made {
        engine::ecs::Entity Entity;
        std::string Template;
    };

    SharedData& _data;
    PrefabFactory& _prefabFactory;
    // What was made and may still be alive, pruned as effects go.
    std::vector<Made> _made;
};

}  // namespace game

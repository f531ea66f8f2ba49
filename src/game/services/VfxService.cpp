/*
 * Spawns effects through the prefab factory and remembers the entities made, so the live ones can
 * be described later. Both creation calls share one spawn path and differ only in whether a
 * despawn countdown is attached. Nothing here removes an effect; the list learns of a removal by
 * dropping dead entities at the next spawn or description.
 */
#include "game/services/VfxService.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/core/Timer.h"
#include "game/data/BalanceData.h"
#include "game/data/SharedData.h"

namespace game {
namespace {

// Gives null instead of coordinates when the entity has no object component or its object is gone.
engine::Json Position(engine::ecs::Entity entity) {
    const auto* object = entity.TryGet<GameObjectProvider>();
    if (!object || !object->Value) {
        return nullptr;
    }
    const glm::vec3 p = object->Value->GetTransform().Position();
    return engine::Json::array({p.x, p.y, p.z});
}

}  // namespace

VfxService::VfxService(SharedData& data, PrefabFactory& prefabFactory)
    : _data(data), _prefabFactory(prefabFactory) {}

engine::ecs::Entity VfxService::Spawn(const TemplateRef& prefab, const glm::vec3& position,
                                      const glm::quat& rotation, engine::Transform* parent) {
    if (!prefab) {
        engine::Log::Warning("VfxService: an effect without a template was asked for");
        return {};
    }
    // Liveness is judged by the entity, not the scene object, because a pooled copy outlives its
    // entity. Pruning before each addition keeps the list from growing with effects long gone.
    std::erase_if(_made, [](const Made& m) { return !m.Entity.IsAlive(); });
    engine::ecs::Entity entity = _prefabFactory.Spawn(*prefab, position, rotation, parent, false);
    _made.push_back({entity, prefab.Id()});
    return entity;
}

engine::ecs::Entity VfxService::CreateVFX(const TemplateRef& prefab, const glm::vec3& position,
                                          const glm::quat& rotation, engine::Transform* parent) {
    engine::ecs::Entity entity = Spawn(prefab, position, rotation, parent);
    // Without a template Spawn returned a null handle, which must not be given components.
    if (entity.IsAlive()) {
        // The returned value is unused: the call is there to put the request on the entity.
        entity.Get<DespawnAtTimerRequest>();
        entity.Get<Timer<DespawnTimer>>().Value = _data.BalanceData->DespawnVfxTime;
    }
    return entity;
}

engine::ecs::Entity VfxService::CreateVFXWithoutDespawnTimer(const TemplateRef& prefab,
                                                             const glm::vec3& position,
                                                             const glm::quat& rotation,
                                                             engine::Transform* parent) {
    return Spawn(prefab, position, rotation, parent);
}

engine::Json VfxService::Describe() {
    std::erase_if(_made, [](const Made& m) { return !m.Entity.IsAlive(); });
    engine::Json effects = engine::Json::array();
    for (const Made& m : _made) {
        const auto* timer = m.Entity.TryGet<Timer<DespawnTimer>>();
        effects.push_back(engine::Json{{"template", m.Template},
                                       {"position", Position(m.Entity)},
                                       {"timeLeft", timer ? engine::Json(timer->Value) : engine::Json()}});
    }
    return effects;
}

}  // namespace game

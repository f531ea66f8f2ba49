/*
 * Turns each scrape request into feedback at every shovel that has a scene object: a sound, then
 * one pass over the buried items and one over the decor. Each pass drops distant objects with a
 * coarse distance test, applies a finer one to the rest and hands those in reach to Touch.
 */
#include "game/digging/DigSystem.h"

#include <glm/geometric.hpp>

#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/data/BalanceData.h"
#include "game/data/RuntimeData.h"
#include "game/data/Sounds.h"

namespace game {

engine::SceneObject* ObjectOf(engine::ecs::Entity entity) {
    const auto* object = entity.TryGet<GameObjectProvider>();
    return object ? object->Value.Get() : nullptr;
}

void DigSystem::Run() {
    if (!_data->RuntimeData->IsReadyToDig) {
        return;
    }
    for (engine::ecs::Entity request : _requests) {
        for (engine::ecs::Entity shovel : _shovels) {
            engine::SceneObject* object = ObjectOf(shovel);
            if (!object) {
                continue;
            }
            _audioService->Play(Sounds::DigSound);
            const glm::vec3 position = object->GetTransform().Position();
            DigItems(position);
            DigDecor(position);
        }
        // Removed after the shovel loop, so one request serves all shovels and is used up even
        // when there was none.
        request.Del<DigRequest>();
    }
}

void DigSystem::DigItems(const glm::vec3& shovel) {
    const BalanceData& balance = *_data->BalanceData;
    for (engine::ecs::Entity item : _items) {
        engine::SceneObject* object = ObjectOf(item);
        if (!object) {
            continue;
        }
        engine::Transform& transform = object->GetTransform();
        // Measured from the item's origin alone, so an item beyond DigCheckDistance is skipped
        // even when one of its corners lies closer.
        if (glm::distance(shovel, transform.Position()) > balance.DigCheckDistance) {
            continue;
        }
        bool touched = false;
        // One near corner is enough; an empty corner reference counts as not touched.
        for (const engine::Ref<engine::Transform>& corner : item.Get<ItemProvider>().CornerPoints) {
            touched |= corner && glm::distance(corner->Position(), shovel) < balance.DigItDistance;
        }
        touched |= glm::distance(transform.Position(), shovel) < balance.DigItDistance;
        if (touched) {
            Touch(transform, shovel);
        }
    }
}

void DigSystem::DigDecor(const glm::vec3& shovel) {
    const BalanceData& balance = *_data->BalanceData;
    for (engine::ecs::Entity decor : _decor) {
        engine::SceneObject* object = ObjectOf(decor);
        if (!object) {
            continue;
        }
        engine::Transform& transform = object->GetTransform();
        const glm::vec3 p = transform.Position();
        // The coarse test looks at x and y only.
        if (glm::distance(glm::vec2(shovel.x, shovel.y), glm::vec2(p.x, p.y)) > balance.DigCheckDistance) {
            continue;
        }
        if (glm::distance(shovel, p) < balance.DigItDistance) {
            Touch(transform, shovel);
        }
    }
}

// A light buzz and a jolt away from the shovel sideways and toward it up and down.
void DigSystem::Touch(engine::Transform& object, const glm::vec3& shovel) {
    _vibrationService->Vibrate(HapticTypes::LightImpact);
    // With the shovel 3 along x and 4 along y from the object, n becomes (0.6, 0.8, 0) and the
    // punch (-0.6, 0.8, 0).
    glm::vec3 n = shovel - object.Position();
    const float length = glm::length(n);
    // When both positions coincide there is no direction to normalise, so a zero vector replaces a
    // division by zero.
    n = length > 1e-5f ? n / length : glm::vec3(0.0f);
    if (auto* tweens = engine::tween::SceneTweens(object.GetObject())) {
        tweens->PunchPosition(object, {-n.x, n.y, -n.z}, 0.2f, 1, 1.0f);
    }
}

}  // namespace game

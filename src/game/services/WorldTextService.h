#pragma once
// Floating texts in the 3D scene: the "+12" of experience over a found item, damage numbers. Each is a copy
// of a text template that grows, drifts and fades for a moment and then removes itself.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Json.h"
#include "engine/ecs/Ecs.h"
#include "engine/scene/Transform.h"
#include "game/data/ContentRefs.h"

namespace engine {
class WorldLabel;
class SceneObject;
}  // namespace engine

namespace game {

class SharedData;
class PrefabFactory;
class GameUI;

/// Spawns world-text templates (a WorldUiTextMonoProvider whose `Text` is the label) through the object
/// factory and animates them. Every text is listed among the screen root's world-space screens and is
/// returned through the factory (to its pool when it has one) once BalanceData.HideWorldUiTime has passed.
/// The animations run side by side from the spawn on scaled game time, with the default ease; every scale
/// goes to 1.5 on each axis and "up" is the world's. A plain service, created once by the entry point with
/// the data hub, the factory and the screen root.
class WorldTextService {
public:
    WorldTextService(SharedData& data, PrefabFactory& prefabFactory, GameUI& ui);
    WorldTextService(const WorldTextService&) = delete;
    WorldTextService& operator=(const WorldTextService&) = delete;

    /// Stays at its spawn position and grows in 0.5 s.
    engine::ecs::Entity CreateWorldText(const TemplateRef& prefab, const glm::vec3& position,
                                        const glm::quat& rotation, engine::Transform* parent);
    /// Rises 0.3 while growing and fading out in 0.9 s.
    engine::ecs::Entity CreateWorldTextWithFade(const TemplateRef& prefab, const glm::vec3& position,
                                                const glm::quat& rotation, engine::Transform* parent);
    /// Shows `text` fully opaque, then rises 1.3 while growing and fading out in 0.9 s.
    engine::ecs::Entity CreateWorldTextWithFadeAndSettings(const TemplateRef& prefab, std::string_view text,
                                                           const glm::vec3& position,
                                                           const glm::quat& rotation,
                                                           engine::Transform* parent);
    /// Pops from nothing to full size in 0.3 s and back to nothing by 0.6 s while rising 0.3 in 0.5 s.
    engine::ecs::Entity CreateWorldTextWithSinSize(const TemplateRef& prefab, const glm::vec3& position,
                                                   const glm::quat& rotation, engine::Transform* parent);
    /// The pop of CreateWorldTextWithSinSize showing `text` in `color`, fading out in 0.9 s. The colour
    /// (0, 0, 0, 0) keeps the template's.
    engine::ecs::Entity CreateWorldTextWithSinSizeAndSettings(
        const TemplateRef& prefab, std::string_view text, const glm::vec3& position,
        const glm::quat& rotation, engine::Transform* parent, const engine::Color& color);

    /// The texts made here whose entities are still alive: `template`, `text`, `position`, `scale`, `alpha`
    /// and `timeLeft` (seconds of the despawn countdown).
    engine::Json Describe();

private:
    struct Spawned {
        engine::ecs::Entity Entity;
        engine::SceneObject* Object = nullptr;
        engine::WorldLabel* Label = nullptr;
    };
    struct Made {
        engine::ecs::Entity Entity;
        std::string Template;
    };

    /// The copy with its label, old animations of a reused copy stopped; an empty Spawned for a missing
    /// template.
    Spawned Spawn(const TemplateRef& prefab, const glm::vec3& position, const glm::quat& rotation,
                  engine::Transform* parent);
    /// The despawn countdown and the listing among the world-space screens.
    engine::ecs::Entity Finish(const Spawned& spawned);
    void MoveUp(const Spawned& spawned, const glm::vec3& position, float height, float duration);
    void Grow(const Spawned& spawned, float duration);
    void Pop(const Spawned& spawned);
    void FadeOut(const Spawned& spawned, float duration);

    SharedData& _data;
    PrefabFactory& _prefabFactory;
    GameUI& _ui;
    std::vector<Made> _made;
};

}  // namespace game

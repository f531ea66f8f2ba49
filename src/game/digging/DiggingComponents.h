#pragma once
// The shovel's and the buried objects' components of the digging rules. Requests live on the shovel entity
// (dig, dig out) or on the item's own entity (found); states mark what a shovel or an object is doing.

#include <glm/vec3.hpp>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "game/data/ShovelData.h"

namespace game {

/// The configuration of this shovel.
struct ShovelDataComponent {
    engine::AssetRef<ShovelData> Value;
};
/// Where the shovel's last dig animation started.
struct ShovelLastDigPosition {
    glm::vec3 Value{0.0f};
};
/// The shovel's acceleration factor in [0, 1]: it rises while the stick is held and falls while it is not.
struct ShovelAcceleration {
    float Value = 0;
};
/// A dig animation is running.
struct InDigState {};
/// The dig animation's first event: the scrape (sound, a shake of the objects the shovel touches).
struct DigRequest {};
/// The dig animation's second event: the carve.
struct DigOutRequest {};
/// On an item's own entity: it has been dug out. `Value` is that entity.
struct ItemFoundRequest {
    engine::ecs::Entity Value;
};
/// A dug-out object; it takes no further part in the digging.
struct FoundState {};
/// A blast happened this frame (the dynamite booster); the digging clears it.
struct ExplosionRequest {};
/// The experience of a found item, and where its floating text shows.
struct GetExperienceRequest {
    int Value = 0;
    glm::vec3 Position{0.0f};
};
/// The shovel gained a level: it grows.
struct LevelUpRequest {};

}  // namespace game

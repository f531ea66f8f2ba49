#pragma once
// The level's marks and the requests between the level systems. Requests and events each live on an entity of
// their own; tags and markers sit on the level's root entity, on a spawn point, or on what the level spawned.

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/data/ItemData.h"

namespace game {

/// Marks the entity of the level being played (its root object's entity).
struct CurrentLevelTag {};
/// On the level entity once its loading is complete; also marks items and the shovel as set up.
struct InitedMarker {};
/// Show the game screen over the freshly built level.
struct StartLevelRequest {};
/// Start the level's world sounds (none in this game: the gameplay music starts when the terrain is ready).
struct StartWorldSoundRequest {};
/// On the shovel's entity: the joystick drives it.
struct DrivingByPlayerMarker {};
/// On a buried item's entity: what it is.
struct ItemDataComponent {
    engine::AssetRef<ItemData> Value;
};
/// On a spawn point that has spawned its object.
struct WorkedOutMarker {};
/// On the object a spawn point spawned: the point's number, its entity and its transform.
struct SpawnData {
    int Id = 0;
    engine::ecs::Entity SpawnEntity;
    engine::Ref<engine::Transform> Point;
};

/// An item's icon reached its panel: see whether the level's goal is reached.
struct CheckLevelProgressRequest {};
/// On the level entity: its goal was reached.
struct CompletedState {};
/// Complete the level (stars, the completion screen).
struct LevelCompleteRequest {};
/// The level's time ran out.
struct GameOverRequest {};
/// On the level entity: it was failed.
struct FailedState {};

}  // namespace game

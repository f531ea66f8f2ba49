#pragma once
// Systems that run in their rows of the schedule but never act in this game, because nothing the game
// schedules makes what they wait for: they look at their filters and change nothing.

#include "engine/ecs/Ecs.h"
#include "game/core/DamageEvents.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/DiggingComponents.h"
#include "game/flow/LevelComponents.h"

namespace game {

/// Asks a floating status canvas to show its values again (no system of this game makes it).
struct UpdateStateCanvasRequest {};

/// Visits the initialised level; the items are buried by the level set-up.
class SpawnItemsSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, InitedMarker>> _levels;
};

/// An explosion source that is asked to blow; the game has no explosion sources (the dynamite carves through
/// the diggable).
class ExplosionSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<ExplosionSourceProvider, ExplosionRequest>> _sources;
};

/// Refreshes floating status canvases on request.
class UpdateStateCanvasSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<UpdateStateCanvasRequest, StateCanvasProvider>> _canvases;
};

/// Damage taken by the player.
class PlayerFoundItemImpactSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<DamageEvent, PlayerTagProvider>> _hits;
};

/// Damage taken by an item.
class ItemFoundImpactSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<DamageEvent, ItemProvider>> _hits;
};

/// The damage numbers over hit objects.
class UpdateDamageWorldUiSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<DamageEvent, WorldUiTextProvider>> _texts;
};

/// Loot of a defeated enemy, during a level.
class DropEnemyLootSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<DeathEvent>> _deaths;
};

/// What a death does.
class DeathSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}

private:
    engine::ecs::Filter<engine::ecs::Inc<DeathEvent>> _deaths;
};

}  // namespace game

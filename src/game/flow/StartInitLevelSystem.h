#pragma once
// Prepares a freshly spawned level, in the frame it is spawned: asks for the state Level, clears the
// per-level state, draws the level's items (from the second level on), fills the game screen's item panels
// and booster buttons and the counts of the items to find, and starts the terrain set-up routine, which over
// the next frames readies the ground stroke by stroke and then lifts the loading cover, starts the clock and
// lets the digging begin. An error before the routine starts leaves the level unprepared, so the next frame
// starts the preparation over; an error inside the routine ends it.

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "engine/time/Routine.h"
#include "game/core/ICoroutineRunner.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/data/ItemData.h"
#include "game/data/SharedData.h"
#include "game/flow/LevelComponents.h"
#include "game/services/AudioService.h"
#include "game/services/CameraService.h"
#include "game/ui/framework/GameUI.h"

namespace game {

class LevelData;

/// How far the terrain set-up of the level being prepared has come, for `get level`.
struct TerrainSetupProgress {
    /// The routine's step (1 the unload wait ... 10 ready to dig); 0 before any set-up.
    int Step = 0;
    /// Strokes applied so far and in all.
    int StrokesDone = 0;
    int StrokesTotal = 0;
    bool Running = false;
};

class StartInitLevelSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

    const TerrainSetupProgress& SetupProgress() const { return _setup; }

private:
    void Prepare(LevelProvider& level);
    /// Draws the level's needed items from their groups (from the second level on).
    void DrawRandomItems(LevelData& levelData, LevelProvider& level);
    engine::Routine SetupTerrain(LevelProvider level);

    engine::ecs::Inject<PrefabFactory> _prefabFactory;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<GameUI> _gameUI;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Inject<CameraService> _cameraService;
    engine::ecs::Inject<ICoroutineRunner> _coroutineRunner;
    engine::ecs::Filter<engine::ecs::Inc<LevelProvider, CurrentLevelTag>, engine::ecs::Exc<InitedMarker>>
        _levels;

    TerrainSetupProgress _setup;
};

}  // namespace game

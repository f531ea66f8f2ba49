#pragma once
// The one scene object that brings the game up and keeps it running: it loads the configuration and the saved
// progress, creates the services, the world and the three system groups with every system in its fixed
// order, turns the scene's entity-bearing objects into entities, and then runs the update group every frame,
// the late-update group after every frame and the fixed-update group every physics step.

#include <memory>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneComponent.h"
#include "game/core/ICoroutineRunner.h"

namespace engine {
class Engine;
}

namespace game {

class SharedData;
class AudioService;
class AnalyticService;
class DebugService;
class PoolService;
class CleanService;
class CameraService;
class PrefabFactory;
class AssetLoaderService;
class LoadGameService;
class SlowMotionService;
class VibrationService;
class VfxService;
class WorldTextService;
class GameUI;
class TimeManagerService;

class EntryPoint : public engine::SceneComponent, public ICoroutineRunner {
public:
    /// The scene's data hub (editor reference).
    engine::Ref<SharedData> data;
    /// The scene's screens (editor reference).
    engine::Ref<GameUI> ui;

    EntryPoint();
    EntryPoint(const EntryPoint& other);
    ~EntryPoint() override;

    /// The start routine.
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    engine::RoutineHandle StartCoroutine(engine::Routine routine) override;
    void StopCoroutine(engine::RoutineHandle handle) override;

    /// The set-up routine: world, groups, services, entities, systems, injections, initialisation.
    engine::Routine ManualStart();
    std::unique_ptr<engine::ecs::Systems> SpawnSystems();
    std::unique_ptr<engine::ecs::Systems> InputSystems();
    std::unique_ptr<engine::ecs::Systems> MovementSystems();
    std::unique_ptr<engine::ecs::Systems> TimerSystems();
    std::unique_ptr<engine::ecs::Systems> UserInterfaceSystems();
    void SetTargetFrameRate();
    void ProvideMonoEntitiesFromScene();

    engine::ecs::World* World() const { return _world.get(); }
    engine::ecs::Systems* UpdateSystems() const { return _updateSystems.get(); }
    engine::ecs::Systems* FixedUpdateSystems() const { return _fixedUpdateSystems.get(); }
    PrefabFactory* GetPrefabFactory() const { return _prefabFactory.get(); }
    CameraService* GetCameraService() const { return _cameraService.get(); }
    AnalyticService* GetAnalyticService() const { return _analyticService.get(); }
    AudioService* GetAudioService() const { return _audioService.get(); }
    SlowMotionService* GetSlowMotionService() const { return _slowMotionService.get(); }
    VibrationService* GetVibrationService() const { return _vibrationService.get(); }
    VfxService* GetVfxService() const { return _vfxService.get(); }
    WorldTextService* GetWorldTextService() const { return _worldTextService.get(); }
    TimeManagerService* GetTimeManagerService() const { return _timeManagerService.get(); }

private:
    void StampIdleTime();
    void Teardown();
    engine::Engine* GetEngine() const;

    std::unique_ptr<TimeManagerService> _timeManagerService;
    std::unique_ptr<AudioService> _audioService;
    std::unique_ptr<AnalyticService> _analyticService;
    std::unique_ptr<DebugService> _debugService;
    std::unique_ptr<PoolService> _poolService;
    std::unique_ptr<CleanService> _cleanService;
    std::unique_ptr<CameraService> _cameraService;
    std::unique_ptr<PrefabFactory> _prefabFactory;
    std::unique_ptr<AssetLoaderService> _assetLoaderService;
    std::unique_ptr<LoadGameService> _loadGameService;
    std::unique_ptr<SlowMotionService> _slowMotionService;
    std::unique_ptr<VibrationService> _vibrationService;
    std::unique_ptr<VfxService> _vfxService;
    std::unique_ptr<WorldTextService> _worldTextService;

    std::unique_ptr<engine::ecs::World> _world;
    std::unique_ptr<engine::ecs::Systems> _updateSystems;
    std::unique_ptr<engine::ecs::Systems> _lateUpdateSystems;
    std::unique_ptr<engine::ecs::Systems> _fixedUpdateSystems;
};

}  // namespace game

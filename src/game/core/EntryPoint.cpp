#include "game/core/EntryPoint.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/core/ContactEvents.h"
#include "game/core/DamageEvents.h"
#include "game/core/DespawnAtTimerSystem.h"
#include "game/core/DirectionalLaunchSystem.h"
#include "game/core/MonoEntity.h"
#include "game/core/MotionComponents.h"
#include "game/core/PhysicForceAddSystem.h"
#include "game/core/PrefabFactory.h"
#include "game/core/RaycastEvent.h"
#include "game/core/TimerSystems.h"
#include "game/core/TransformMovingSystem.h"
#include "game/core/VelocityMovingSystem.h"
#include "game/data/LoadGameService.h"
#include "game/data/SceneData.h"
#include "game/data/SharedData.h"
#include "game/debug/CheatSystem.h"
#include "game/debug/DebugScreenSystem.h"
#include "game/debug/DebugService.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/InitGameSystem.h"
#include "game/flow/SetGameStateSystem.h"
#include "game/progression/ProgressionEvents.h"
#include "game/services/AssetLoaderService.h"
#include "game/services/AudioService.h"
#include "game/services/AudioSystem.h"
#include "game/services/CameraService.h"
#include "game/services/CleanService.h"
#include "game/services/PoolService.h"
#include "game/services/analytics/AnalyticService.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreenSystem.h"
#include "game/ui/gameplay/OneStickControlScreenSystem.h"
#include "game/ui/menu/MainMenuScreenSystem.h"
#include "game/ui/settings/PauseScreenSystem.h"
#include "game/ui/settings/SecondSettingScreenInputSystem.h"
#include "game/ui/settings/SettingScreenInputSystem.h"

namespace game {
namespace {

using engine::ecs::Systems;

const bool kRegistered = [] {
    engine::RegisterComponent<EntryPoint>("EntryPoint")
        .Field("data", &EntryPoint::data)
        .Field("ui", &EntryPoint::ui);
    return true;
}();

}  // namespace

EntryPoint::EntryPoint() = default;
EntryPoint::EntryPoint(const EntryPoint& other)
    : engine::SceneComponent(other), data(other.data), ui(other.ui) {}
EntryPoint::~EntryPoint() = default;

engine::Engine* EntryPoint::GetEngine() const {
    return GetScene()->GetService<engine::Engine>();
}

void EntryPoint::Awake() {
    // 1. Configuration and saved progress.
    data->ManualStart();
    // 2. The network clock (TimeManagerService) joins with the idle reward.
    // 3.
    _assetLoaderService = std::make_unique<AssetLoaderService>(*GetScene()->GetService<engine::Assets>());
    // 4.
    _loadGameService = std::make_unique<LoadGameService>(*data, *ui->LoadingScreen);
    // 5. Runs at once up to its only pause point, its last step.
    StartCoroutine(ManualStart());
    // 6. Nothing follows the load; a failure inside it goes to the log.
    _loadGameService->StartGameLoad().Forget();
}

engine::Routine EntryPoint::ManualStart() {
    // 1.
    _world = std::make_unique<engine::ecs::World>();
    // 2.
    _updateSystems = std::make_unique<Systems>(*_world, " - UPDATE");
    _lateUpdateSystems = std::make_unique<Systems>(*_world, " - LATE UPDATE");
    _fixedUpdateSystems = std::make_unique<Systems>(*_world, " - FIXED UPDATE");

    // 3. Services, in this order.
    _audioService = std::make_unique<AudioService>(*data);  // 1
    //  2 VibrationService        joins with feedback effects
    _debugService =
        std::make_unique<DebugService>(GetScene()->GetService<engine::console::DebugConsole>());  // 3
    _analyticService = std::make_unique<AnalyticService>(*data);                                  // 4
    _poolService = std::make_unique<PoolService>(*data);                                          // 5
    //  6 SlowMotionService       joins with feedback effects
    _cleanService = std::make_unique<CleanService>(*_poolService);                              // 7
    _cameraService = std::make_unique<CameraService>(data->SceneData->CameraSceneData, *this);  // 8
    _prefabFactory =
        std::make_unique<PrefabFactory>(*_world, *_poolService, *_cleanService, *GetScene());  // 9
    // 10 VfxService, 11 WorldTextService join with feedback effects

    // 4. Every screen set up once and left hidden.
    ui->Init(*data);
    // 5.
    SetTargetFrameRate();
    // 6.
    ProvideMonoEntitiesFromScene();

    // 7. Nested groups, built in this order.
    auto input = InputSystems();
    auto spawn = SpawnSystems();
    auto movement = MovementSystems();
    auto timer = TimerSystems();
    auto userInterface = UserInterfaceSystems();

    // 8. The update group, in schedule order.
    Systems& update = *_updateSystems;
    update.Add<InitGameSystem>();      //  1
    update.Add<SetGameStateSystem>();  //  2
    //  3 TutorialSystem, 4 IdleRewardSystem, 5 VibrationSystem join with their subsystems.
    update.Add<AudioSystem>();  //  6
    update.Add<CheatSystem>();  //  7
    //  8 DespawnLevelSystem joins with its subsystem.
    update.Add(std::move(timer));          //  9
    update.Add(std::move(spawn));          // 10
    update.Add(std::move(input));          // 11
    update.Add(std::move(movement));       // 12
    update.Add(std::move(userInterface));  // 13
    // 14..48 join with level flow, digging, progression and boosters.

    // 9. One-frame components of the update group.
    update.OneFrame<GameStateChangedEvent>()
        .OneFrame<DeathEvent>()
        .OneFrame<DamageEvent>()
        .OneFrame<MovingCompleteEvent>()
        .OneFrame<EarnCurrencyEvent>()
        .OneFrame<UpgradeEvent>()
        .OneFrame<SpendCurrncyEvent>()
        .OneFrame<TaskEvent>();

    // 10. Injections of the update group, in this order (services not yet built are left out).
    update.Inject(*this)
        .Inject(*data)
        .Inject(*ui)
        .Inject(*_analyticService)
        .Inject(*_cameraService)
        .Inject(*_debugService)
        .Inject(*_prefabFactory);
    update.Inject(*_audioService);
    // The engine clock gives the timers their scaled time step.
    update.Inject(GetEngine()->Time());
    // The cheat keys.
    update.Inject(GetEngine()->GetInput());

    // 11, 12.
    update.Init();
    _lateUpdateSystems->Init();

    // 13. The fixed-update group.
    Systems& fixed = *_fixedUpdateSystems;
    //  1 PlayerShovelControllerSystem joins with shovel control.
    fixed.Add<DirectionalLaunchSystem>();  // 2
    fixed.Add<VelocityMovingSystem>();     // 3
    fixed.Add<PhysicForceAddSystem>();     // 4
    fixed.OneFrame<OnCollisionEnterEvent>()
        .OneFrame<OnCollisionStayEvent>()
        .OneFrame<OnTriggerEnterEvent>()
        .OneFrame<OnTriggerExitEvent>()
        .OneFrame<RaycastEvent>();
    fixed.Inject(*ui)
        .Inject(*data)
        .Inject(*_prefabFactory)
        .Inject(*_audioService)
        .Inject(*_cameraService)
        .Inject(*_analyticService);
    fixed.Inject(GetEngine()->Time());
    fixed.Init();

    if (engine::Engine* engine = GetEngine()) {
        engine->AddSchedule(*_updateSystems);
        engine->AddSchedule(*_lateUpdateSystems);
        engine->AddSchedule(*_fixedUpdateSystems);
    }
    // 14.
    co_await engine::NextFrame{};
}

std::unique_ptr<Systems> EntryPoint::SpawnSystems() {
    auto group = std::make_unique<Systems>(*_world, "SpawnSystems");
    group->Add<DespawnAtTimerSystem>();
    // SpawnLevelSystem and SpawnPointSystem join with level loading.
    return group;
}

std::unique_ptr<Systems> EntryPoint::InputSystems() {
    return std::make_unique<Systems>(*_world, "InputSystems");
}

std::unique_ptr<Systems> EntryPoint::MovementSystems() {
    auto group = std::make_unique<Systems>(*_world, "MovementSystems");
    group->Add<TransformMovingSystem>();
    return group;
}

std::unique_ptr<Systems> EntryPoint::TimerSystems() {
    auto group = std::make_unique<Systems>(*_world, "TimerSystems");
    AddTimerSystems(*group);
    return group;
}

std::unique_ptr<Systems> EntryPoint::UserInterfaceSystems() {
    // The screen systems join with the screens.
    auto group = std::make_unique<Systems>(*_world, "UserInterfaceSystems");
    group->Add<PauseScreenSystem>();               // 4
    group->Add<GameScreenSystem>();                // 5
    group->Add<DebugScreenSystem>();               // 6
    group->Add<OneStickControlScreenSystem>();     // 7
    group->Add<MainMenuScreenSystem>();            // 9
    group->Add<SettingScreenInputSystem>();        // 10
    group->Add<SecondSettingScreenInputSystem>();  // 11
    return group;
}

void EntryPoint::SetTargetFrameRate() {
    engine::Clock& clock = GetEngine()->Time();
    clock.SetTargetFrameRate(60);
    clock.SetSleepTimeout(-1);
}

void EntryPoint::ProvideMonoEntitiesFromScene() {
    for (MonoEntity* monoEntity : GetScene()->FindObjectsOfType<MonoEntity>(true)) {
        monoEntity->Provide(_world->NewEntity());
    }
}

void EntryPoint::Update() {
    if (_updateSystems) {
        _updateSystems->Run();
    }
}

void EntryPoint::LateUpdate() {
    if (_lateUpdateSystems) {
        _lateUpdateSystems->Run();
    }
}

void EntryPoint::FixedUpdate() {
    if (_fixedUpdateSystems) {
        _fixedUpdateSystems->Run();
    }
}

void EntryPoint::StampIdleTime() {
    // The idle-reward stamp needs the network clock, which joins with the idle reward; until then there is no
    // network time, and without one nothing is written.
}

void EntryPoint::OnApplicationPause(bool paused) {
    if (paused) {
        StampIdleTime();
    }
}

void EntryPoint::OnApplicationQuit() {
    StampIdleTime();
}

void EntryPoint::OnDestroy() {
    Teardown();
}

void EntryPoint::Teardown() {
    if (!_updateSystems) {
        return;
    }
    if (engine::Engine* engine = GetEngine()) {
        engine->RemoveSchedule(*_updateSystems);
        engine->RemoveSchedule(*_lateUpdateSystems);
        engine->RemoveSchedule(*_fixedUpdateSystems);
    }
    // The console's options call into the systems: they leave the console before the systems go.
    if (_debugService) {
        _debugService->RemoveAllOptionsFromDebugConsole();
    }
    _updateSystems->Destroy();
    _updateSystems.reset();
    _lateUpdateSystems->Destroy();
    _lateUpdateSystems.reset();
    _fixedUpdateSystems->Destroy();
    _fixedUpdateSystems.reset();
    _world->Destroy();
    _world.reset();
}

engine::RoutineHandle EntryPoint::StartCoroutine(engine::Routine routine) {
    return GetScene()->GetService<engine::RoutineScheduler>()->Start(std::move(routine), this);
}

void EntryPoint::StopCoroutine(engine::RoutineHandle handle) {
    GetScene()->GetService<engine::RoutineScheduler>()->Stop(handle);
}

}  // namespace game

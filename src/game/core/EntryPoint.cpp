#include "game/core/EntryPoint.h"

#include "engine/console/Console.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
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
#include "game/data/PlayerData.h"
#include "game/data/SceneData.h"
#include "game/data/SharedData.h"
#include "game/debug/CheatSystem.h"
#include "game/debug/DebugScreenSystem.h"
#include "game/debug/DebugService.h"
#include "game/digging/BigShovelBoosterSystem.h"
#include "game/digging/DigOutSystem.h"
#include "game/digging/DigSystem.h"
#include "game/digging/DynamiteBoosterSystem.h"
#include "game/digging/GetExperienceSystem.h"
#include "game/digging/InitShovelSystem.h"
#include "game/digging/ItemFoundSystem.h"
#include "game/digging/ItemInitSystem.h"
#include "game/digging/PlayerShovelControllerSystem.h"
#include "game/digging/QuietSystems.h"
#include "game/digging/RotateWorldUiSystem.h"
#include "game/digging/ScanSystem.h"
#include "game/digging/ScanTimeSystem.h"
#include "game/digging/ScannerBoosterSystem.h"
#include "game/digging/ShovelLevelUpSystem.h"
#include "game/digging/SpeedUpShovelBoosterSystem.h"
#include "game/digging/StartDigSystem.h"
#include "game/flow/CompleteInitLevelSystem.h"
#include "game/flow/DespawnLevelSystem.h"
#include "game/flow/GameOverSystem.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/InitGameSystem.h"
#include "game/flow/LevelCompleteSystem.h"
#include "game/flow/LevelProgressSystem.h"
#include "game/flow/LevelTimerSystem.h"
#include "game/flow/SetGameStateSystem.h"
#include "game/flow/SpawnEntitiesAtInitLevelSystem.h"
#include "game/flow/SpawnLevelSystem.h"
#include "game/flow/SpawnPointSystem.h"
#include "game/flow/StartInitLevelSystem.h"
#include "game/flow/StartLevelSoundSystem.h"
#include "game/flow/StartLevelSystem.h"
#include "game/progression/CalculateCurrencySystem.h"
#include "game/progression/IdleRewardSystem.h"
#include "game/progression/NetworkTimeSettings.h"
#include "game/progression/ProgressionEvents.h"
#include "game/progression/TaskProgressSystem.h"
#include "game/progression/TimeManagerService.h"
#include "game/progression/UpgradeImpactSystem.h"
#include "game/progression/UserInterfaceCurrencySystem.h"
#include "game/services/AssetLoaderService.h"
#include "game/services/AudioService.h"
#include "game/services/AudioSystem.h"
#include "game/services/CameraService.h"
#include "game/services/CleanService.h"
#include "game/services/PoolService.h"
#include "game/services/SlowMotionService.h"
#include "game/services/VfxService.h"
#include "game/services/VibrationService.h"
#include "game/services/VibrationSystem.h"
#include "game/services/WorldTextService.h"
#include "game/services/analytics/AnalyticService.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreenSystem.h"
#include "game/ui/gameplay/OneStickControlScreenSystem.h"
#include "game/ui/menu/IdleRewardScreenSystem.h"
#include "game/ui/menu/MainMenuScreenSystem.h"
#include "game/ui/menu/MissionScreenSystem.h"
#include "game/ui/results/LevelCompleteScreenSystem.h"
#include "game/ui/results/LevelFailedScreenSystem.h"
#include "game/ui/settings/PauseScreenSystem.h"
#include "game/ui/settings/SecondSettingScreenInputSystem.h"
#include "game/ui/settings/SettingScreenInputSystem.h"
#include "game/ui/tutorial/TutorialSystem.h"

namespace game {
namespace {

using engine::ecs::Systems;

}  // namespace

EntryPoint::EntryPoint() = default;
EntryPoint::EntryPoint(const EntryPoint& other)
    : engine::SceneComponent(other), data(other.data), ui(other.ui) {}
EntryPoint::~EntryPoint() = default;

engine::Engine* EntryPoint::GetEngine() const {
    return GetScene()->GetService<engine::Engine>();
}

void EntryPoint::Awake() {
    // The configuration and the saved progress first: everything after may read the save.
    data->ManualStart();
    // The network clock asks for the time at once; nothing waits for the answer.
    _timeManagerService = std::make_unique<TimeManagerService>(
        *data, *this, GetScene()->GetService<engine::net::HttpClient>(),
        FindNetworkTimeSettings(*GetScene()->GetService<engine::Assets>()));
    _assetLoaderService = std::make_unique<AssetLoaderService>(*GetScene()->GetService<engine::Assets>());
    _loadGameService = std::make_unique<LoadGameService>(*data, *ui->LoadingScreen);
    // The set-up runs at once up to its only pause point, its last step, so the world, the services and the
    // groups stand complete before the game load starts.
    StartCoroutine(ManualStart());
    // The load that closes the loading screen; nothing follows it, and a failure inside it goes to the log.
    _loadGameService->StartGameLoad().Forget();
}

engine::Routine EntryPoint::ManualStart() {
    // The world and the three top-level groups.
    _world = std::make_unique<engine::ecs::World>();
    _updateSystems = std::make_unique<Systems>(*_world, " - UPDATE");
    _lateUpdateSystems = std::make_unique<Systems>(*_world, " - LATE UPDATE");
    _fixedUpdateSystems = std::make_unique<Systems>(*_world, " - FIXED UPDATE");

    // The services, in their fixed order (the number is each one's place in it).
    _audioService = std::make_unique<AudioService>(*data);          // 1 sounds and music
    _vibrationService = std::make_unique<VibrationService>(*data);  // 2 haptic pulses
    _debugService =
        std::make_unique<DebugService>(GetScene()->GetService<engine::console::DebugConsole>());  // 3 logs
    _analyticService = std::make_unique<AnalyticService>(*data);  // 4 play events
    _poolService = std::make_unique<PoolService>(*data);          // 5 pooled templates
    _slowMotionService =
        std::make_unique<SlowMotionService>(*this, GetEngine()->Time());  // 6 time-scale ramps
    _cleanService = std::make_unique<CleanService>(*_poolService);        // 7 what a level leaves behind
    _cameraService =
        std::make_unique<CameraService>(data->SceneData->CameraSceneData, *this);  // 8 the virtual cameras
    _prefabFactory = std::make_unique<PrefabFactory>(*_world, *_poolService, *_cleanService,
                                                     *GetScene());  // 9 spawns scene objects with entities
    _vfxService = std::make_unique<VfxService>(*data, *_prefabFactory);  // 10 one-shot effects
    _worldTextService = std::make_unique<WorldTextService>(*data, *_prefabFactory, *ui);  // 11 floating texts

    // Every screen set up once and left hidden; 60 frames a second and a screen that never sleeps; every
    // scene object with a MonoEntity an entity.
    ui->Init(*data);
    SetTargetFrameRate();
    ProvideMonoEntitiesFromScene();

    // The nested groups are built in this order; the update group runs them in its own order below.
    auto input = InputSystems();
    auto spawn = SpawnSystems();
    auto movement = MovementSystems();
    auto timer = TimerSystems();
    auto userInterface = UserInterfaceSystems();

    // The update group, in schedule order (the number is each row's place in the schedule).
    Systems& update = *_updateSystems;
    update.Add<InitGameSystem>();                  //  1 the main menu and the first state
    update.Add<SetGameStateSystem>();              //  2 game state changes
    update.Add<TutorialSystem>();                  //  3 tutorial steps start and finish
    update.Add<IdleRewardSystem>();                //  4 the idle seconds, on the network clock's tick
    update.Add<VibrationSystem>();                 //  5 the buzz at start
    update.Add<AudioSystem>();                     //  6 the saved volumes
    update.Add<CheatSystem>();                     //  7 debug keys and console actions
    update.Add<DespawnLevelSystem>();              //  8 leaving a level
    update.Add(std::move(timer));                  //  9 every countdown kind
    update.Add(std::move(spawn));                  // 10 spawning and despawning
    update.Add(std::move(input));                  // 11 empty
    update.Add(std::move(movement));               // 12 transforms moving to targets
    update.Add(std::move(userInterface));          // 13 the screens' buttons
    update.Add<StartInitLevelSystem>();            // 14 prepares a spawned level, starts its terrain set-up
    update.Add<SpawnEntitiesAtInitLevelSystem>();  // 15 the level's buried items and the shovel
    update.Add<CompleteInitLevelSystem>();         // 16 the level prepared, asked to start
    update.Add<StartLevelSystem>();                // 17 the menu backdrop goes, the game screen shows
    update.Add<StartLevelSoundSystem>();           // 18 the level's world sounds
    update.Add<InitShovelSystem>();                // 19 sets a spawned shovel up
    update.Add<ShovelLevelUpSystem>();             // 20 the shovel grows a level
    update.Add<SpawnItemsSystem>();                // 21 visits the level, changes nothing
    update.Add<ItemInitSystem>();                  // 22 every new buried item knows what it is
    update.Add<UpgradeImpactSystem>();             // 23 visits upgrade events, changes nothing
    update.Add<ExplosionSystem>();                 // 24 no explosion sources in this game
    update.Add<UpdateStateCanvasSystem>();         // 25 nothing asks it
    update.Add<PlayerFoundItemImpactSystem>();     // 26 no damage in this game
    update.Add<ItemFoundImpactSystem>();           // 27 no damage in this game
    update.Add<UpdateDamageWorldUiSystem>();       // 28 no damage in this game
    update.Add<DropEnemyLootSystem>();             // 29 no deaths in this game
    update.Add<DeathSystem>();                     // 30 no deaths in this game
    update.Add<RotateWorldUiSystem>();             // 31 floating texts face the camera
    update.Add<BigShovelBoosterSystem>();          // 32 the big shovel: a larger brush for a while
    update.Add<SpeedUpShovelBoosterSystem>();      // 33 the speed-up: a faster dig for a while
    update.Add<DynamiteBoosterSystem>();           // 34 dynamite: a crater at the shovel
    update.Add<ScannerBoosterSystem>();            // 35 the scanner: the reveal and a scan start
    update.Add<ScanSystem>();                      // 36 the scan sweeps out, outlining items
    update.Add<ScanTimeSystem>();                  // 37 outlines go when their scan time is up
    update.Add<LevelProgressSystem>();             // 38 the level's goal
    update.Add<LevelCompleteSystem>();             // 39 the level completed: stars, the completion screen
    update.Add<GameOverSystem>();                  // 40 the time ran out: the failure screen
    update.Add<LevelTimerSystem>();                // 41 the level's countdown
    update.Add<ItemFoundSystem>();                 // 42 a dug-out item is found, pays experience
    update.Add<StartDigSystem>();                  // 43 a dig every DigInterval of travel
    update.Add<DigSystem>();                       // 44 the scrape: sound, the touched objects jolt
    update.Add<DigOutSystem>();                    // 45 the carve, and what is dug out
    update.Add<GetExperienceSystem>();             // 46 experience and shovel levels
    // Money last: a request made by anything above is applied, and shown, in the same frame.
    update.Add<CalculateCurrencySystem>();      // 47 money requests become money and events
    update.Add<UserInterfaceCurrencySystem>();  // 48 the money labels follow
    // The one row beyond the designed schedule: mission tasks counted from the frame's task events, last so
    // that every event of the frame is seen before the one-frame events go.
    update.Add<TaskProgressSystem>();  // 49 task counters and the current mission's progress

    // The update group's one-frame components, deleted after its last system in every run.
    update.OneFrame<GameStateChangedEvent>()
        .OneFrame<DeathEvent>()
        .OneFrame<DamageEvent>()
        .OneFrame<MovingCompleteEvent>()
        .OneFrame<EarnCurrencyEvent>()
        .OneFrame<UpgradeEvent>()
        .OneFrame<SpendCurrncyEvent>()
        .OneFrame<TaskEvent>();

    // What the update group's systems receive, in this order.
    update.Inject(*this)
        .Inject(*data)
        .Inject(*ui)
        .Inject(*_slowMotionService)
        .Inject(*_analyticService)
        .Inject(*_cameraService)
        .Inject(*_vibrationService)
        .Inject(*_vfxService)
        .Inject(*_worldTextService)
        .Inject(*_debugService)
        .Inject(*_prefabFactory);
    update.Inject(*_audioService).Inject(*_timeManagerService);
    // The engine clock gives the timers their scaled time step.
    update.Inject(GetEngine()->Time());
    // The cheat keys.
    update.Inject(GetEngine()->GetInput());

    // The initialisation steps, in schedule order; the late-update group stays empty.
    update.Init();
    _lateUpdateSystems->Init();

    // The fixed-update group, run once per physics step, with its one-frame components and injections.
    Systems& fixed = *_fixedUpdateSystems;
    fixed.Add<PlayerShovelControllerSystem>();  // 1 the joystick steers the shovel
    fixed.Add<DirectionalLaunchSystem>();       // 2 launch requests become forces
    fixed.Add<VelocityMovingSystem>();          // 3 bodies moving to a target
    fixed.Add<PhysicForceAddSystem>();          // 4 forces
    fixed.OneFrame<OnCollisionEnterEvent>()
        .OneFrame<OnCollisionStayEvent>()
        .OneFrame<OnTriggerEnterEvent>()
        .OneFrame<OnTriggerExitEvent>()
        .OneFrame<RaycastEvent>();
    fixed.Inject(*ui)
        .Inject(*data)
        .Inject(*_prefabFactory)
        .Inject(*_vfxService)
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
    // The routine's only pause point; its second step does nothing.
    co_await engine::NextFrame{};
}

std::unique_ptr<Systems> EntryPoint::SpawnSystems() {
    auto group = std::make_unique<Systems>(*_world, "SpawnSystems");
    group->Add<DespawnAtTimerSystem>();
    group->Add<SpawnLevelSystem>();
    group->Add<SpawnPointSystem>();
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
    // Each screen system wires its screen's buttons to requests; the number is its place in the group.
    auto group = std::make_unique<Systems>(*_world, "UserInterfaceSystems");
    group->Add<LevelCompleteScreenSystem>();       //  1 the completed level's rewards
    group->Add<LevelFailedScreenSystem>();         //  2 try again or leave after a failure
    group->Add<MissionScreenSystem>();             //  3 the missions popup and its claim
    group->Add<PauseScreenSystem>();               //  4 pause
    group->Add<GameScreenSystem>();                //  5 the level's screen
    group->Add<DebugScreenSystem>();               //  6 debug panel
    group->Add<OneStickControlScreenSystem>();     //  7 the joystick
    group->Add<IdleRewardScreenSystem>();          //  8 the idle reward: collect and upgrade
    group->Add<MainMenuScreenSystem>();            //  9 main menu
    group->Add<SettingScreenInputSystem>();        // 10 the menu's settings
    group->Add<SecondSettingScreenInputSystem>();  // 11 the pause panel's settings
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
    // Without a network time nothing is written: the key in the save stays, and the next start that gets the
    // time counts from it.
    if (_timeManagerService && _timeManagerService->IsNetTimeGot) {
        _timeManagerService->SaveWithNetTime(data->PlayerData->IdleRewardTimeKey,
                                             TimeManagerService::TimeSpan::zero());
    }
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

/// Registers the authored types of this file with the reflection registry.
void RegisterEntryPointTypes() {
    engine::RegisterComponent<EntryPoint>("EntryPoint")
        .Field("data", &EntryPoint::data)
        .Field("ui", &EntryPoint::ui);
}

}  // namespace game

#include "game/flow/StartInitLevelSystem.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"
#include "game/core/ListExtensions.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SceneData.h"
#include "game/data/Sounds.h"
#include "game/data/StaticData.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {

namespace {

using engine::terrain::ActionType;
using engine::terrain::BrushShape;
using engine::terrain::Modification;

// The set-up's strokes: the ground under every grid point reset to its authored shape and painted with the
// top soil, then the trenches of the update points dug out and painted with the trench soil.
constexpr float kGridStrokeSize = 12.0f;
constexpr float kStalagmiteHeight = 8.0f;
constexpr float kTrenchSizePerScale = 0.62f;
constexpr int kTrenchTexture = 1;
// The gameplay music opens up from muffled over this many seconds once the ground is ready.
constexpr float kMusicOpenSeconds = 5.0f;
// The draw takes the item of its last try without the test.
constexpr int kMaxDraws = 1001;

Modification Stroke(glm::vec3 point, BrushShape brush, ActionType action, int texture, float size) {
    return engine::terrain::MakeModification(point, brush, action, texture, 1.0f, size, kStalagmiteHeight,
                                             false, false);
}

engine::terrain::Terrain& TerrainOf(const LevelProvider& level) {
    engine::terrain::Terrain* terrain = level.Terrain.Get();
    if (!terrain) {
        throw std::runtime_error("the level has no terrain");
    }
    return *terrain;
}

bool Contains(const std::vector<engine::AssetRef<ItemData>>& items, const engine::AssetRef<ItemData>& item) {
    return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

void StartInitLevelSystem::Run() {
    for (engine::ecs::Entity entity : _levels) {
        Prepare(entity.Get<LevelProvider>());
    }
}

void StartInitLevelSystem::Prepare(LevelProvider& level) {
    engine::Log::Info("StartInitLevelSystem_0");
    _world->NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Level;
    RuntimeData& runtime = *_data->RuntimeData;
    const PlayerData& player = *_data->PlayerData;
    runtime.ResetLevelData();
    engine::Log::Info(fmt::format("StartInitLevelSystem_1 = {}", player.LevelIdx));
    LevelData& levelData = const_cast<LevelData&>(_data->StaticData->LevelAt(player.LevelIdx));
    if (player.EventLevelIdx != 0) {
        DrawRandomItems(levelData, level);
    }

    engine::Log::Info("StartInitLevelSystem_2");
    GameScreen& gameScreen = *_gameUI->GameScreen;
    gameScreen.InitLevelObjects(levelData.NeededItems);
    for (const ItemAmount& needed : levelData.NeededItems) {
        runtime.LevelNeededItems.Add(needed.ItemData, needed.Amount);
    }
    gameScreen.InitBoosterButtons(_data->StaticData->Boosters);
    engine::Log::Info("StartInitLevelSystem_3");

    engine::terrain::Terrain& terrain = TerrainOf(level);
    if (auto* renderer = terrain.GetObject().GetComponent<engine::TerrainRenderer>()) {
        if (auto* assets = _data->GetScene()->GetService<engine::Assets>()) {
            const std::string& id = _data->StaticData->TerrainMat;
            if (auto* material = assets->Find<engine::Material>(id)) {
                renderer->MaterialAsset = {id, material};
            }
        }
    }
    engine::Log::Info("StartInitLevelSystem_4");
    _coroutineRunner->StartCoroutine(SetupTerrain(level));
}

void StartInitLevelSystem::DrawRandomItems(LevelData& levelData, LevelProvider& level) {
    const auto& groups = _data->StaticData->ItemsByGroup;
    std::vector<engine::AssetRef<ItemData>> drawn;
    for (ItemAmount& needed : levelData.NeededItems) {
        const auto& group = groups.At(needed.ItemData->Group);
        engine::AssetRef<ItemData> item;
        // Two entries of one item would make the level's counts refuse the second and the preparation start
        // over, so an item already drawn for this level is drawn again while its group holds one that is not.
        // Only a group with fewer items than the level has entries for it repeats one.
        const bool groupHasAnother = std::any_of(group.begin(), group.end(),
                                                 [&](const auto& other) { return !Contains(drawn, other); });
        for (int draw = 1; draw <= kMaxDraws; ++draw) {
            item = ListExtensions::GetRandomElement(group);
            if (!groupHasAnother || !Contains(drawn, item)) {
                break;
            }
        }
        drawn.push_back(item);
        needed.ItemData = item;
    }
    for (SpawnStruct& spawn : level.SpawnStructs) {
        if (spawn.IsPickable) {
            spawn.ItemData = levelData.NeededItems.at(static_cast<size_t>(spawn.ItemLevelIdx)).ItemData;
        }
    }
}

engine::Routine StartInitLevelSystem::SetupTerrain(LevelProvider level) {
    _setup = {};
    _setup.Running = true;
    _setup.StrokesTotal = static_cast<int>(2 * level.GridPoints.size() + level.UpdatePoints.size());
    // 1. What the previous level left in memory goes before the new ground is built: one frame.
    _setup.Step = 1;
    co_await engine::NextFrame{};

    _setup.Step = 2;
    engine::terrain::Terrain& terrain = TerrainOf(level);
    SceneData& scene = *_data->SceneData;
    auto* kit = scene.TerrainKitRuntime
                    ? scene.TerrainKitRuntime->GetComponent<engine::terrain::TerrainKitRuntime>()
                    : nullptr;
    if (!kit) {
        throw std::runtime_error("the scene has no terrain kit (SceneData.TerrainKitRuntime)");
    }
    kit->SetupTerrain(terrain);

    auto strokes = [&](const std::vector<engine::Ref<engine::Transform>>& points,
                       auto stroke) -> engine::Routine {
        for (const engine::Ref<engine::Transform>& point : points) {
            if (!point) {
                throw std::runtime_error("a marker point of the level is gone");
            }
            co_await kit->ModifyAsync(&TerrainOf(level), stroke(*point));
            ++_setup.StrokesDone;
        }
    };
    _setup.Step = 3;
    co_await strokes(level.GridPoints, [](const engine::Transform& p) {
        return Stroke(p.Position(), BrushShape::Sphere, ActionType::Reset, 0, kGridStrokeSize);
    });
    engine::Log::Info("InitTerrain_1");
    _setup.Step = 4;
    co_await strokes(level.GridPoints, [](const engine::Transform& p) {
        return Stroke(p.Position(), BrushShape::HalfSphere, ActionType::Paint, 0, kGridStrokeSize);
    });
    engine::Log::Info("InitTerrain_2");
    _setup.Step = 5;
    co_await strokes(level.UpdatePoints, [](const engine::Transform& p) {
        return Stroke(p.Position(), BrushShape::RoundedCube, ActionType::Dig, kTrenchTexture,
                      p.LocalScale().x * kTrenchSizePerScale);
    });
    engine::Log::Info("InitTerrain_3");

    // The ground is ready: the cover goes, the tutorial and the clock start, the music opens up.
    _setup.Step = 6;
    _gameUI->LoadingScreen->GetObject().SetActive(false);
    GameScreen& gameScreen = *_gameUI->GameScreen;
    if (!gameScreen.IsScreenShow()) {
        gameScreen.SetShowState(true);
    }
    _setup.Step = 7;
    const PlayerData& player = *_data->PlayerData;
    const auto& tutorials = player.TutrorialStates;
    if (!tutorials.At(TutorialStep::Booster) && player.EventLevelIdx > 0) {
        _world->NewEntity().Get<StartTutorialRequest>().TutorialStep = TutorialStep::Booster;
    }
    if (!tutorials.At(TutorialStep::Movement)) {
        _world->NewEntity().Get<StartTutorialRequest>().TutorialStep = TutorialStep::Movement;
    }
    _setup.Step = 8;
    _world->NewEntity().Get<StartLevelTimerRequest>();
    _setup.Step = 9;
    _audioService->MusicSetLowpassCutoff(1.0f);
    _audioService->EffectSetLowpassCutoff(1.0f);
    _audioService->FadeMusicLowpass(0.0f, 1.0f, kMusicOpenSeconds);
    _audioService->Stop(Sounds::MusicMenuSound);
    _audioService->Play(Sounds::MusicGameplaySound);
    _setup.Step = 10;
    _data->RuntimeData->IsReadyToDig = true;
    _setup.Running = false;
}

}  // namespace game

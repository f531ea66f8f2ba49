/*
 * Answers automation commands about the running game as JSON, reading the ECS world, the shared
 * data, the terrain and the physics on demand and keeping no state of its own. The level query and
 * the arrival command go through one guard that refuses to answer before the game has started,
 * while the ray probe needs only the scene's physics. Registration hands the engine closures that
 * look the scene up anew at each call. The queries only read; the arrival command changes the
 * level's progress.
 */
#include "game/flow/LevelQuery.h"

#include <fmt/format.h>

#include "engine/core/Automation.h"
#include "engine/host/ModuleHost.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"
#include "engine/terrain/Terrain.h"
#include "game/core/EntryPoint.h"
#include "game/core/Providers.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/data/StaticData.h"
#include "game/digging/ItemArrival.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/StartInitLevelSystem.h"
#include "game/services/AudioService.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"

namespace game {

namespace {

// Throws until the entry point, its world and its runtime data all exist, so callers can
// dereference these three without testing them again.
EntryPoint& Entry(engine::Scene& scene) {
    auto* entry = scene.FindObjectOfType<EntryPoint>();
    if (!entry || !entry->World() || !entry->data || !entry->data->RuntimeData) {
        throw engine::AutomationError("the game has not started");
    }
    return *entry;
}

// Callers walk a copied list of handles rather than the world's own storage.
std::vector<engine::ecs::Entity> Alive(engine::ecs::World& world) {
    std::vector<engine::ecs::Entity> entities;
    world.GetAliveEntities(entities);
    return entities;
}

// The entity of the level being played, or a null handle.
engine::ecs::Entity CurrentLevel(engine::ecs::World& world) {
    // Both components are required because the caller goes on to read LevelProvider from the
    // entity it gets; the first match wins.
    for (engine::ecs::Entity e : Alive(world)) {
        if (e.Has<CurrentLevelTag>() && e.Has<LevelProvider>()) {
            return e;
        }
    }
    return {};
}

// Answers null when the level's terrain reference is empty. The chunk count and the pending
// strokes are left out, not set to zero, when the voxels or the terrain kit are absent.
engine::Json DescribeTerrain(const LevelProvider& level, engine::Scene& scene) {
    const engine::terrain::Terrain* terrain = level.Terrain.Get();
    if (!terrain) {
        return nullptr;
    }
    engine::Json out{{"object", terrain->GetObject().Name()}, {"setUp", terrain->IsSetUp()}};
    if (const engine::terrain::VoxelTerrain* voxels = terrain->Voxels()) {
        out["chunks"] = voxels->ChunkCount();
    }
    if (auto* kit = scene.GetService<engine::terrain::TerrainKitRuntime>()) {
        out["pendingStrokes"] = kit->PendingCount();
    }
    return out;
}

}  // namespace

// Builds the answer in two parts: the player and runtime values that exist without a level, then
// the level's own. A reader must check "present" before expecting any key of the second part.
engine::Json DescribeLevel(engine::Scene& scene) {
    EntryPoint& entry = Entry(scene);
    engine::ecs::World& world = *entry.World();
    SharedData& data = *entry.data;
    const PlayerData& player = *data.PlayerData;
    const RuntimeData& runtime = *data.RuntimeData;
    engine::Json out{{"levelIdx", player.LevelIdx},           {"lastLevelIdx", runtime.LastLevelIdx},
                     {"eventLevelIdx", player.EventLevelIdx}, {"levels", data.StaticData->Levels.size()},
                     {"readyToDig", runtime.IsReadyToDig},    {"timer", runtime.LevelTimer}};
    engine::ecs::Entity level = CurrentLevel(world);
    out["present"] = level.IsAlive();
    if (!level.IsAlive()) {
        return out;
    }
    // Template and time are looked up through the player's current index, not read from the level
    // entity.
    const LevelData& levelData = data.StaticData->LevelAt(player.LevelIdx);
    out["template"] = levelData.Prefab.Id();
    out["inited"] = level.Has<InitedMarker>();
    out["completed"] = level.Has<CompletedState>();
    out["failed"] = level.Has<FailedState>();
    out["timeInSec"] = levelData.TimeInSec;
    // A level with no time limit reports 0 and its share is never asked for.
    out["progress"] = levelData.TimeInSec > 0 ? runtime.GetLevelProgress() : 0.0f;
    engine::Json needed = engine::Json::object();
    // An item whose count has come down to 0 is still listed for as long as it stays in the map.
    for (const auto& [item, count] : runtime.LevelNeededItems) {
        needed[item->Id] = count;
    }
    out["neededItems"] = needed;

    // Steps run from 1 to 10, and the stroke total is two per grid point (reset, then paint) plus
    // one per update point: 20 grid points and 5 update points give 45.
    if (auto* init = entry.UpdateSystems()->Find<StartInitLevelSystem>()) {
        const TerrainSetupProgress& setup = init->SetupProgress();
        out["setup"] = {{"step", setup.Step},
                        {"running", setup.Running},
                        {"strokesDone", setup.StrokesDone},
                        {"strokes", setup.StrokesTotal}};
    }
    int points = 0, workedOut = 0;
    // The two numbers differ while some points have not spawned yet, for example because their
    // objects are inactive: 5 points with 2 inactive can give total 5, workedOut 3.
    for (engine::ecs::Entity e : Alive(world)) {
        if (e.Has<SpawnPointProvider>() && e.Has<SpawnPointDataProvider>()) {
            ++points;
            workedOut += e.Has<WorkedOutMarker>() ? 1 : 0;
        }
    }
    out["spawnPoints"] = {{"total", points}, {"workedOut", workedOut}};
    out["terrain"] = DescribeTerrain(level.Get<LevelProvider>(), scene);
    return out;
}

namespace {

// A coordinate of `probe`: far past any level, yet near enough that the ray's floats stay precise to a tenth
// of a unit.
float ProbeCoordinate(const std::vector<std::string>& args, size_t index, const char* what) {
    // Neighbouring floats just below 1,000,000 are 0.0625 apart, which is what keeps the error
    // under a tenth.
    constexpr double kFarthest = 1e6;
    return static_cast<float>(engine::Automation::Number(args, index, what, -kFarthest, kFarthest));
}

}  // namespace

void RegisterLevelQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    // The closure holds the host by reference, so the host must outlive the registration, but it
    // asks for the scene each time and so follows a scene change.
    automation.AddQuery("level", "get level: the level being played, its set-up, clock and goal",
                        [&engine](const auto&) { return DescribeLevel(engine.GetScene()); });
    automation.AddVerb("probe", "probe X Z: a ray straight down from above onto the ground at (X, Z)",
                       [&engine](const std::vector<std::string>& args) {
                           const float x = ProbeCoordinate(args, 0, "the point's x");
                           const float z = ProbeCoordinate(args, 1, "the point's z");
                           auto* physics = engine.GetScene().GetService<engine::PhysicsWorld>();
                           if (!physics) {
                               throw engine::AutomationError("probe: the scene has no physics");
                           }
                           // Starting at height 100 and running 200 units, the ray covers heights
                           // 100 down to -100; ground outside that span is reported as no hit.
                           constexpr float kFrom = 100.0f;
                           engine::RaycastHit hit;
                           const bool found = physics->Raycast({x, kFrom, z}, {0, -1, 0}, 2 * kFrom,
                                                               engine::Physics::DefaultRaycastLayers, hit);
                           engine::Json out{{"x", x}, {"z", z}, {"hit", found}};
                           // Height, object and layer are added only for a hit that names its
                           // object, so "hit" can be true without them.
                           if (found && hit.Object) {
                               out["y"] = hit.Point.y;
                               out["object"] = hit.Object->Name();
                               const int layer = hit.Object->Layer();
                               const engine::Assets* assets = engine.GetScene().GetService<engine::Assets>();
                               std::string name =
                                   assets ? assets->Layers().LayerToName(layer) : std::string();
                               // A layer without a name, or a scene without assets, falls back to
                               // the layer's number.
                               out["layer"] = name.empty() ? engine::Json(layer) : engine::Json(name);
                           }
                           return out;
                       });
    automation.AddVerb(
        "arrive",
        "arrive NAME: (debug aid) a dug-out NAME's icon reaches its counter, as if it had flown there",
        [&engine](const std::vector<std::string>& args) {
            const std::string name = engine::Automation::Word(args, 0, "the item's name");
            EntryPoint& entry = Entry(engine.GetScene());
            RuntimeData& runtime = *entry.data->RuntimeData;
            for (auto& [item, count] : runtime.LevelNeededItems) {
                // Either the item's own Id or its asset id is accepted as the name.
                if (item->Id == name || item.Id() == name) {
                    // The call is given the runtime data that owns the map being walked, so the
                    // loop is left right after it. An empty result is reported as 0 missing.
                    std::optional<int> missing =
                        ArriveAtCounter(runtime, *entry.ui, *entry.World(), entry.GetAudioService(), *item);
                    return engine::Json{{"item", item->Id}, {"missing", missing.value_or(0)}};
                }
            }
            throw engine::AutomationError(fmt::format("arrive {}: the level asks for no such item", name));
        });
}

}  // namespace game

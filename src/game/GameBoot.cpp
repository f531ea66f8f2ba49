/*
 * Connects the game to an engine in two stages. Attaching the module registers the types, lends
 * the sprites and adds the automation queries; StartGame later checks the content, runs the
 * analytics hooks and instantiates the game scene. The queries look up SharedData in the scene at
 * the moment they are asked, which is why they can be added long before that object exists.
 * DescribeForDemo reads the same run state but copes with its absence instead of throwing.
 */
#include "game/GameBoot.h"

#include <fmt/format.h>

#include "engine/runtime/Engine.h"
#include "engine/ui/SpriteLibrary.h"
#include "game/data/ItemData.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterQuery.h"
#include "game/digging/ShovelQuery.h"
#include "game/flow/LevelQuery.h"
#include "game/progression/IdleRewardQuery.h"
#include "game/progression/NetworkTimeSettings.h"
#include "game/progression/ProgressionQuery.h"
#include "game/services/CameraService.h"
#include "game/services/FeedbackQuery.h"
#include "game/services/analytics/AnalyticsInitializer.h"
#include "game/services/analytics/AnalyticsQuery.h"
#include "game/services/analytics/AppMetricaActivator.h"
#include "game/ui/art/GameSprites.h"
#include "game/ui/framework/ScreensQuery.h"
#include "game/ui/tutorial/TutorialQuery.h"

namespace game {
namespace {

constexpr const char* kGameScene = "scenes/game";

// Searches the scene on each call and keeps nothing, so a query fails with a readable error before
// the game scene is up and starts to answer once it is. The scene keeps ownership of the object:
// use the reference within the query and do not store it.
SharedData& FindSharedData(engine::ModuleHost& engine) {
    auto* data = engine.GetScene().FindObjectOfType<SharedData>();
    if (!data || !data->RuntimeData) {
        throw engine::AutomationError("the game has not started (no shared data in the scene)");
    }
    return *data;
}

// Returns whatever form the reflection codec writes for the enum; the state query sends it as
// currentValue and previousValue beside the text from StateText.
engine::Json StateName(GameStateType state) {
    return engine::Codec<GameStateType>::Write(state);
}

// Scans the registered names for one with the same number, so the first match wins if two names
// share a value. An unregistered enum or a value without a name falls through to the number
// itself: an unnamed 42 comes out as "42".
std::string StateText(GameStateType state) {
    if (const auto* info = engine::TypeRegistry::Instance().FindEnum(typeid(GameStateType))) {
        for (const auto& [name, value] : info->Values) {
            if (value == static_cast<long long>(state)) {
                return name;
            }
        }
    }
    return std::to_string(static_cast<int>(state));
}

engine::Json DescribeRuntime(const RuntimeData& r) {
    // Made an object explicitly, so a level that needs nothing reports an empty object rather than
    // null. Entries are keyed by item Id, which relies on the Ids being unique; StartGame checks
    // that before the scene exists.
    engine::Json needed = engine::Json::object();
    for (const auto& [item, count] : r.LevelNeededItems) {
        needed[item.Id()] = count;
    }
    return engine::Json{
        {"CurrentGameStateType", StateText(r.CurrentGameStateType)},
        {"PreviousGameStateType", StateText(r.PreviousGameStateType)},
        {"CurrentTaskId", r.CurrentTaskId},
        {"LevelProgress", r.LevelProgress},
        {"LastLevelIdx", r.LastLevelIdx},
        {"Energy", r.Energy},
        {"LevelTimer", r.LevelTimer},
        {"IsGotLevelUp", r.IsGotLevelUp},
        {"IsDigOutActionInited", r.IsDigOutActionInited},
        {"SpeedUpShovelMultiplier", r.SpeedUpShovelMultiplier},
        {"ShovelExp", r.ShovelExp},
        {"ShovelLevel", r.ShovelLevel},
        {"StackItemCounter", r.StackItemCounter},
        {"StackItemSoundCounter", r.StackItemSoundCounter},
        {"IsReadyToDig", r.IsReadyToDig},
        {"LevelNeededItems", needed},
        {"IsPlayerMovementControlled", r.IsPlayerMovementControlled},
        {"IsSplatMapInited", r.IsSplatMapInited},
        {"CurrentShovelData", r.CurrentShovelData ? engine::Json(r.CurrentShovelData.Id()) : engine::Json()},
        {"CurrentMissionData",
         r.CurrentMissionData ? engine::Json(r.CurrentMissionData.Id()) : engine::Json()},
        {"IsCurrentMissionCompleted", r.IsCurrentMissionCompleted},
    };
}

// Only stores the handlers; their bodies run when a query is asked. They capture the host by
// reference, so it must still be alive whenever one is called.
void RegisterQueries(engine::ModuleHost& engine) {
    engine::Automation& automation = engine.GetAutomation();
    automation.AddQuery("state", "get state: the current and previous game state", [&engine](const auto&) {
        const RuntimeData& r = *FindSharedData(engine).RuntimeData;
        return engine::Json{{"current", StateText(r.CurrentGameStateType)},
                            {"previous", StateText(r.PreviousGameStateType)},
                            {"currentValue", StateName(r.CurrentGameStateType)},
                            {"previousValue", StateName(r.PreviousGameStateType)}};
    });
    automation.AddQuery("player", "get player: the player's progress as it would be saved",
                        [&engine](const auto&) {
                            const SharedData& data = FindSharedData(engine);
                            // ToJson gives text; parsing it nests the progress in the answer as an
                            // object instead of one long quoted string.
                            return engine::Json{{"player", engine::Json::parse(data.PlayerData->ToJson())},
                                                {"file", data.PlayerData->SavePath()}};
                        });
    automation.AddQuery("runtime", "get runtime: the per-run state", [&engine](const auto&) {
        return engine::Json{{"runtime", DescribeRuntime(*FindSharedData(engine).RuntimeData)}};
    });
    RegisterCameraQuery(engine);
    RegisterScreensQuery(engine);
    RegisterAnalyticsQuery(engine);
    RegisterLevelQueries(engine);
    RegisterDiggingQueries(engine);
    RegisterBoosterQuery(engine);
    RegisterFeedbackQueries(engine);
    RegisterProgressionQueries(engine);
    RegisterIdleRewardQueries(engine);
    RegisterTutorialQuery(engine);
}

// Lends the game's sprites (items, boosters, upgrades, level badges) to the UI's sprite library, before the
// content and the screens look them up. The sheet paints once a process; each engine packs copies.
void AddGameSprites(engine::ModuleHost& engine) {
    // Without a sprite library in the scene this adds nothing and reports nothing, so attaching
    // the modules in the wrong order shows up only later, as sprites that cannot be found.
    if (auto* sprites = engine.GetScene().GetService<engine::ui::SpriteLibrary>()) {
        sprites->AddSheet(GameSprites());
    }
}

}  // namespace

engine::Module GameModule() {
    return {"game", [](engine::ModuleHost& host) -> std::shared_ptr<void> {
                RegisterGameTypes();
                AddGameSprites(host);
                RegisterQueries(host);
                // The module has no state of its own to keep alive, since the handlers hold just
                // the host reference; a dummy int serves as the non-null handle to return.
                return std::make_shared<int>(0);
            }};
}

void StartGame(engine::Engine& engine) {
    // The analytics start-up hooks run before the first scene loads. The engine has no such hook of its own,
    // so they run here, before the game scene is instantiated.
    engine::Template* scene = engine.GetAssets().Find<engine::Template>(kGameScene);
    // Checked before anything else happens, so content without the scene throws while analytics is
    // still untouched.
    if (!scene) {
        throw engine::ContentError(std::string("the content has no game scene '") + kGameScene + "'");
    }
    // Also ahead of the analytics hooks: content with a duplicate Id is turned down before either
    // of them has run.
    ItemData::CheckUniqueIds(engine.GetAssets());
    AnalyticsInitializer::Init(engine.GetAssets(), engine.GetScene());
    AppMetricaActivator::Activate(engine.GetAssets(), engine.GetAppMetrica());
    scene->InstantiateAll(engine.GetScene());
}

// Writes through the pointers into the loaded assets themselves, overwriting the address in each
// settings asset found. With none loaded it logs a warning and the loop has nothing to do; the
// caller gets no error.
void SetTimeUrl(engine::Engine& engine, const std::string& url) {
    auto all = engine.GetAssets().All<NetworkTimeSettings>();
    if (all.empty()) {
        engine::Log::Warning("the content has no NetworkTimeSettings: the time address " + url +
                             " is not used");
    }
    for (NetworkTimeSettings* settings : all) {
        settings->Url = url;
    }
}

std::string DescribeForDemo(engine::Engine& engine) {
    std::string state = "-";
    // Missing shared data is normal here, unlike in the queries: the state stays "-" and the line
    // is still printed, so this can be called before StartGame.
    if (auto* data = engine.GetScene().FindObjectOfType<SharedData>(); data && data->RuntimeData) {
        state = StateText(data->RuntimeData->CurrentGameStateType);
    }
    // The entity count covers just the first live world and is 0 when there is none, because
    // front() on an empty list is undefined. Time is rounded to one decimal: 12.34 prints as
    // "t=12.3s".
    return fmt::format("t={:.1f}s frame {} state {} objects {} entities {}", engine.Time().Time(),
                       engine.FrameCount(), state, engine.GetScene().ObjectCount(),
                       engine::ecs::World::LiveWorlds().empty()
                           ? 0
                           : engine::ecs::World::LiveWorlds().front()->EntityCount());
}

}  // namespace game

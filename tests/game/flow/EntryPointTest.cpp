/*
 * Boots the whole game and checks what its entry point sets up: the first state change, the run
 * order of the systems, saving on pause and quit, the teardown, and the answers to automation
 * queries. The schedule check flattens the automation's answer into groups with ReadSchedule, then
 * DeparturesFromDesign compares these with a hand-kept table and returns readable lines, so a
 * plain vector comparison shows what moved. That comparison is itself tested on small made-up
 * schedules, without booting. State requests are tested twice, once in the running game and once
 * in a bare group of two systems.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/PlayerData.h"
#include "game/data/RuntimeData.h"
#include "game/data/SharedData.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/GameStateComponents.h"
#include "game/flow/SetGameStateSystem.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/gameplay/OneStickControlScreen.h"
#include "game/ui/menu/MainMenuScreen.h"
#include "game/ui/settings/PauseScreen.h"
#include "game/ui/settings/SettingScreen.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The state is read before any frame has run, so booting alone must leave None; the single frame
// then has to both ask for Init and apply it.
TEST_F(GameBootFixture, FirstFrameEntersInitFromNone) {
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::None);
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Init);
    EXPECT_EQ(Runtime().PreviousGameStateType, GameStateType::None);
    EXPECT_FLOAT_EQ(Runtime().SpeedUpShovelMultiplier, 1.0f);
    EXPECT_EQ(engine->Time().TargetFrameRate(), 60);
    EXPECT_EQ(engine->Time().SleepTimeout(), -1);
}

// The game's designed schedule: each group's members in run order. A nested group is a member under its own
// name and has a row of its own. Every designed system is listed where it belongs, built or not: the game
// builds its systems a few at a time, so the check below holds the schedule to this order restricted to
// the systems that are built. A system the design comes to need goes in its place here.
struct DesignedGroup {
    // Compared letter by letter with the names in the schedule answer, so the leading blank and
    // dash in " - UPDATE" count.
    std::string Name;
    // A position in this list is the rank the check compares. Gaps between the ranks of built
    // systems are fine.
    std::vector<std::string> Members;
};

// Two rules for editing this table: a member name belongs in one row, because the check keeps a
// single place per name, and the TimerSystems row stays at index 1, where the schedule test picks
// it up. Rows with no members still matter, since a group absent from the running schedule is
// reported.
const std::vector<DesignedGroup> kDesignedSchedule = {
    {" - UPDATE",
     {"InitGameSystem", "SetGameStateSystem", "TutorialSystem", "IdleRewardSystem", "VibrationSystem",
      "AudioSystem", "CheatSystem", "DespawnLevelSystem", "TimerSystems", "SpawnSystems", "InputSystems",
      "MovementSystems", "UserInterfaceSystems", "StartInitLevelSystem", "SpawnEntitiesAtInitLevelSystem",
      "CompleteInitLevelSystem", "StartLevelSystem", "StartLevelSoundSystem", "InitShovelSystem",
      "ShovelLevelUpSystem", "SpawnItemsSystem", "ItemInitSystem", "UpgradeImpactSystem", "ExplosionSystem",
      "UpdateStateCanvasSystem", "PlayerFoundItemImpactSystem", "ItemFoundImpactSystem",
      "UpdateDamageWorldUiSystem", "DropEnemyLootSystem", "DeathSystem", "RotateWorldUiSystem",
      "BigShovelBoosterSystem", "SpeedUpShovelBoosterSystem", "DynamiteBoosterSystem", "ScannerBoosterSystem",
      "ScanSystem", "ScanTimeSystem", "LevelProgressSystem", "LevelCompleteSystem", "GameOverSystem",
      "LevelTimerSystem", "ItemFoundSystem", "StartDigSystem", "DigSystem", "DigOutSystem",
      "GetExperienceSystem", "CalculateCurrencySystem", "UserInterfaceCurrencySystem",
      // The one addition to the designed schedule: task progress counted from the frame's task events.
      "TaskProgressSystem"}},
    {"TimerSystems",
     {"TimerSystem<EnableTimer>", "TimerSystem<DisableTimer>", "TimerSystem<EnableCanvasTimer>",
      "TimerSystem<DisableCanvasTimer>", "TimerSystem<DropMoneyTimer>", "TimerSystem<StartTimer>",
      "TimerSystem<DeadDespawnTimer>", "TimerSystem<ImpactTimer>", "TimerSystem<ScanTimer>",
      "TimerSystem<DelayTimer>", "TimerSystem<ReloadingTimer>", "TimerSystem<EndBigShovelBoosterTimer>",
      "TimerSystem<EndSpeedUpShovelBoosterTimer>", "TimerSystem<TimerToLoot>", "TimerSystem<DespawnTimer>",
      "TimerSystem<ShowingEarningViewTimer>"}},
    {"SpawnSystems", {"DespawnAtTimerSystem", "SpawnLevelSystem", "SpawnPointSystem"}},
    {"InputSystems", {}},
    {"MovementSystems", {"TransformMovingSystem"}},
    {"UserInterfaceSystems",
     {"LevelCompleteScreenSystem", "LevelFailedScreenSystem", "MissionScreenSystem", "PauseScreenSystem",
      "GameScreenSystem", "DebugScreenSystem", "OneStickControlScreenSystem", "IdleRewardScreenSystem",
      "MainMenuScreenSystem", "SettingScreenInputSystem", "SecondSettingScreenInputSystem"}},
    {" - LATE UPDATE", {}},
    {" - FIXED UPDATE",
     {"PlayerShovelControllerSystem", "DirectionalLaunchSystem", "VelocityMovingSystem",
      "PhysicForceAddSystem"}},
};

// One group of a running schedule: its members in run order and the group it sits in ("" at the top).
struct BuiltGroup {
    std::string Name;
    // Kept by name, to be compared with the row of the design that lists this group as a member.
    std::string Parent;
    std::vector<std::string> Members;
};

// The groups of the automation's schedule answer, outer groups before the groups nested in them.
std::vector<BuiltGroup> ReadSchedule(const engine::Json& answer) {
    std::vector<BuiltGroup> groups;
    for (const auto& top : answer["groups"]) {
        // Holds indices into groups rather than pointers, because groups grows while the lines are
        // read and may move its elements.
        std::vector<size_t> open;  // the groups enclosing the current line, by depth
        for (const auto& line : top["systems"]) {
            const int depth = line["depth"].get<int>();
            // Cutting the path to the line's depth closes the groups that ended before it. With
            // UPDATE at depth 0 and TimerSystems at 1, the path is [0, 1] while timers at depth 2
            // are read; SpawnSystems at depth 1 cuts it back to [0] and so lands in UPDATE. This
            // relies on the depth rising by one at most, directly after a group's line.
            open.resize(depth);
            const std::string name = line["name"].get<std::string>();
            // A nested group passes here too, so it is recorded as a member of its parent before
            // it opens as a group of its own.
            if (depth > 0) {
                groups[open.back()].Members.push_back(name);
            }
            if (line["group"].get<bool>()) {
                // The parent is read before the new index is pushed: at this moment the end of the
                // path is still the enclosing group, one line later it is the new group itself.
                groups.push_back({name, depth > 0 ? groups[open.back()].Name : "", {}});
                open.push_back(groups.size() - 1);
            }
        }
    }
    return groups;
}

// Where a built schedule departs from the design, one line per departure; empty when it is the designed
// order restricted to the systems it has.
std::vector<std::string> DeparturesFromDesign(const std::vector<BuiltGroup>& built,
                                              const std::vector<DesignedGroup>& design) {
    struct Place {
        std::string Group;
        size_t Index;
    };
    std::map<std::string, Place> designed;
    std::map<std::string, std::string> designedParent;
    // All group names go in first, since the next loop recognises a nested group by finding its
    // name here. In a single pass, "inner" listed in the first row would not yet be known when
    // that row is read, and would keep the parent "".
    for (const DesignedGroup& group : design) {
        designedParent.emplace(group.Name, "");
    }
    for (const DesignedGroup& group : design) {
        for (size_t i = 0; i < group.Members.size(); ++i) {
            // An assignment, so a name listed in two rows would keep the later place alone.
            designed[group.Members[i]] = {group.Name, i};
            if (designedParent.count(group.Members[i])) {
                designedParent[group.Members[i]] = group.Name;
            }
        }
    }
    std::vector<std::string> departures;
    std::set<std::string> seenGroups;
    for (const BuiltGroup& group : built) {
        seenGroups.insert(group.Name);
        auto parent = designedParent.find(group.Name);
        if (parent == designedParent.end()) {
            // An unknown group gives this one line and its members are skipped, as there is no
            // designed order to hold them to.
            departures.push_back("group " + group.Name + " is not in the design");
            continue;
        }
        // A nested group moved into another designed group shows up twice: here by its parent, and
        // below as a member of the wrong group.
        if (parent->second != group.Parent) {
            departures.push_back("group " + group.Name + " sits in '" + group.Parent + "', designed in '" +
                                 parent->second + "'");
        }
        // Rank of the latest member that belongs to this group. Unknown and misplaced members
        // leave it alone, so in A, Z, inner the stranger Z is reported and inner is still compared
        // with A.
        std::optional<size_t> last;
        std::string lastName;
        for (const std::string& member : group.Members) {
            auto place = designed.find(member);
            if (place == designed.end()) {
                departures.push_back(member + " in " + group.Name + " is not in the design");
            } else if (place->second.Group != group.Name) {
                departures.push_back(member + " sits in " + group.Name + ", designed in " +
                                     place->second.Group);
            } else {
                // Equality counts as a departure too, which is how a system added twice is caught:
                // A, A compares 0 with 0. Skipped ranks pass, as in A, inner with 0 and 2.
                if (last && place->second.Index <= *last) {
                    departures.push_back(member + " runs after " + lastName + " in " + group.Name +
                                         ", designed before it");
                }
                // Moves on even after a departure, so each member is compared with its neighbour
                // and not with the highest rank so far. For C, A, B the ranks are 3, 0, 1: A is
                // reported, B follows A correctly, and one displaced system gives one line.
                last = place->second.Index;
                lastName = member;
            }
        }
    }
    // The loop above sees just the groups that exist, so absent ones need this pass from the
    // design's side.
    for (const DesignedGroup& group : design) {
        if (!seenGroups.count(group.Name)) {
            departures.push_back("group " + group.Name + " is missing");
        }
    }
    return departures;
}

TEST_F(GameBootFixture, ScheduleIsTheDesignedOrderOfTheSystemsBuilt) {
    auto answer = *engine->GetAutomation().Execute("get schedule");
    // Fatal on a mismatch, because the lines below index these three groups.
    ASSERT_EQ(answer["groups"].size(), 3u);
    EXPECT_EQ(answer["groups"][0]["name"], " - UPDATE");
    EXPECT_EQ(answer["groups"][1]["name"], " - LATE UPDATE");
    EXPECT_EQ(answer["groups"][2]["name"], " - FIXED UPDATE");

    std::vector<BuiltGroup> built = ReadSchedule(answer);
    // Compared with an empty list instead of testing for emptiness, so that a failure prints the
    // departures themselves.
    EXPECT_EQ(DeparturesFromDesign(built, kDesignedSchedule), std::vector<std::string>{});
    // Every system the game builds today stays built: a lost one would otherwise pass as not built yet.
    std::set<std::string> systems;
    for (const BuiltGroup& group : built) {
        systems.insert(group.Members.begin(), group.Members.end());
    }
    // A newly built system needs its name here as well as in the design, or losing it later would
    // go unnoticed. The order is free, as the names are looked up in a set.
    std::vector<std::string> builtToday = {"InitGameSystem",
                                           "SetGameStateSystem",
                                           "TutorialSystem",
                                           "IdleRewardSystem",
                                           "VibrationSystem",
                                           "AudioSystem",
                                           "CheatSystem",
                                           "DespawnAtTimerSystem",
                                           "TransformMovingSystem",
                                           "PauseScreenSystem",
                                           "GameScreenSystem",
                                           "DebugScreenSystem",
                                           "OneStickControlScreenSystem",
                                           "IdleRewardScreenSystem",
                                           "MainMenuScreenSystem",
                                           "MissionScreenSystem",
                                           "UpgradeImpactSystem",
                                           "TaskProgressSystem",
                                           "SettingScreenInputSystem",
                                           "SecondSettingScreenInputSystem",
                                           "DirectionalLaunchSystem",
                                           "VelocityMovingSystem",
                                           "PhysicForceAddSystem"};
    // Index 1 is the TimerSystems row; every timer designed there is required to be built.
    const auto& timers = kDesignedSchedule[1].Members;
    builtToday.insert(builtToday.end(), timers.begin(), timers.end());
    for (const std::string& name : builtToday) {
        EXPECT_TRUE(systems.count(name)) << name << " is no longer in the schedule";
    }
}

// The check itself, on doctored schedules: what a later system added in its place, an out-of-order one and
// one in the wrong group do to it.
TEST(ScheduleDesignCheck, AcceptsAddedSystemsInPlaceAndCatchesMisplacedOnes) {
    // Ranks in the group "top" are A 0, B 1, inner 2, C 3; the cases below are worked out from
    // these.
    const std::vector<DesignedGroup> design = {{"top", {"A", "B", "inner", "C"}}, {"inner", {"X", "Y"}}};
    struct Case {
        const char* Name;
        std::vector<BuiltGroup> Built;
        // The full list in exact wording, so a case also fails when one mistake is reported more
        // than once.
        std::vector<std::string> Departures;
    };
    const Case cases[] = {
        {"all in order", {{"top", "", {"A", "B", "inner", "C"}}, {"inner", "top", {"X", "Y"}}}, {}},
        {"some not built yet", {{"top", "", {"A", "inner"}}, {"inner", "top", {"Y"}}}, {}},
        {"out of order",
         {{"top", "", {"B", "A", "inner"}}, {"inner", "top", {}}},
         {"A runs after B in top, designed before it"}},
        {"nested group out of order",
         {{"top", "", {"inner", "A"}}, {"inner", "top", {}}},
         {"A runs after inner in top, designed before it"}},
        {"in the wrong group",
         {{"top", "", {"A", "inner"}}, {"inner", "top", {"C"}}},
         {"C sits in inner, designed in top"}},
        {"twice",
         {{"top", "", {"A", "A", "inner"}}, {"inner", "top", {}}},
         {"A runs after A in top, designed before it"}},
        {"outside the design",
         {{"top", "", {"A", "Z", "inner"}}, {"inner", "top", {}}},
         {"Z in top is not in the design"}},
        {"group in the wrong place",
         {{"top", "", {"A"}}, {"inner", "", {}}},
         {"group inner sits in '', designed in 'top'"}},
        {"group missing", {{"top", "", {"A"}}}, {"group inner is missing"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DeparturesFromDesign(c.Built, design), c.Departures) << c.Name;
    }
}

// Two requests in one frame are both carried out, not merged: Init goes to Level, then Level to
// Pause. The previous state being Level, not Init, is the proof.
TEST_F(GameBootFixture, RequestsAreAppliedNextFrameAndTheLastOneWins) {
    Frames(1);
    World().NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Level;
    World().NewEntity().Get<SetGameStateRequest>().NewGameStateType = GameStateType::Pause;
    // Creating a request changes nothing by itself; the state waits for the next run of the
    // systems.
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Init);
    Frames(1);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);
    EXPECT_EQ(Runtime().PreviousGameStateType, GameStateType::Level);
    // The change events were one-frame: gone after the run.
    EXPECT_EQ(World().Count<GameStateChangedEvent>(), 0u);
    EXPECT_EQ(World().Count<SetGameStateRequest>(), 0u);
}

TEST_F(GameBootFixture, PauseWritesTheSaveAndTheNextRunReadsItBack) {
    Frames(2);
    Data().PlayerData->Currency = 12345;
    Data().PlayerData->LevelIdx = 3;
    // Two frames of play have written no save, so the file found after the pause must come from
    // the pause.
    EXPECT_FALSE(fs::exists(SavePath()));
    engine->NotifyPause(true);
    ASSERT_TRUE(fs::exists(SavePath()));
    engine->NotifyPause(false);
    Boot();
    Frames(1);
    EXPECT_DOUBLE_EQ(Data().PlayerData->Currency, 12345);
    EXPECT_EQ(Data().PlayerData->LevelIdx, 3);
    // The test sets just the currency and the level; this flag has to come from the game itself.
    EXPECT_TRUE(Data().PlayerData->IsGameLaunchedBefore);
}

TEST_F(GameBootFixture, ASaveThatCannotBeWrittenIsToldOnceOnTheMenuAndTriedAgain) {
    Frames(2);
    MainMenuScreen& menu = *engine->GetScene().FindObjectOfType<GameUI>()->MainMenuScreen;
    ASSERT_TRUE(menu.saveNotice);
    EXPECT_FALSE(menu.saveNotice->ActiveSelf());

    // A file where the save folder should be: no save can be written.
    const std::string saveFolder = folder + "/SaveData";
    // The folder has to go first, since a plain file is about to take its exact path.
    fs::remove_all(saveFolder);
    ASSERT_TRUE(engine::Storage::WriteFileAtomic(saveFolder, "in the way"));
    Data().PlayerData->Currency = 4321;
    engine->NotifyPause(true);
    engine->NotifyPause(false);
    EXPECT_TRUE(menu.saveNotice->ActiveSelf());
    // Counts 60 frames for each second of the notice and ten more as slack, so the check does not
    // hang on the exact last frame.
    Frames(static_cast<int>(MainMenuScreen::kSaveNoticeSeconds * 60) + 10);
    EXPECT_FALSE(menu.saveNotice->ActiveSelf());

    // Failing again is not told again.
    engine->NotifyPause(true);
    engine->NotifyPause(false);
    EXPECT_FALSE(menu.saveNotice->ActiveSelf());
    // The failed saves must also leave the obstacle as it was, neither replacing nor emptying it.
    EXPECT_EQ(engine::Storage::ReadFile(saveFolder).value_or(""), "in the way");

    // The next save once the folder can be written stores the progress.
    fs::remove(saveFolder);
    engine->NotifyPause(true);
    ASSERT_TRUE(fs::exists(SavePath()));
    // Reads the stored file itself: the currency set before the two failed attempts must survive
    // them in memory and reach the disk now.
    EXPECT_EQ(engine::Json::parse(engine::Storage::ReadFile(SavePath()).value_or(""))["Currency"], 4321);
    EXPECT_FALSE(menu.saveNotice->ActiveSelf());
}

TEST_F(GameBootFixture, QuitSavesAndTearsTheWorldDown) {
    Frames(1);
    engine->NotifyQuit();
    EXPECT_TRUE(fs::exists(SavePath()));
    // The list covers worlds beyond this fixture's own, so a world left alive by any owner would
    // fail the check.
    EXPECT_TRUE(engine::ecs::World::LiveWorlds().empty());
}

// The screen systems listen to their screens' events only while they exist: when the entry point goes (and
// its groups with it) before the screens, nothing is left subscribed.
TEST_F(GameBootFixture, ScreenSystemsUnsubscribeWhenTheyGo) {
    Frames(1);
    // Taken while the entry point still exists; after its destruction the screens must be reached
    // without going through Entry().
    GameUI& ui = *Entry().ui;
    // A function rather than a stored list, so the counts are taken afresh before and after the
    // teardown.
    auto listeners = [&ui] {
        return std::vector<size_t>{
            ui.MainMenuScreen->GoToLevelButtonClick.Count(), ui.PauseScreen->LeaveLevelButtonTap.Count(),
            ui.GameScreen->UseBooster.Count(), ui.SettingScreen->MusicVolumeChanged.Count(),
            ui.OneStickControlScreen->JoystickPointerDown.Count()};
    };
    // Without a listener on each event beforehand, the zeros expected later would prove nothing.
    for (size_t count : listeners()) {
        EXPECT_GT(count, 0u);
    }
    engine->GetScene().Destroy(Entry().GetObject());
    engine->GetScene().FlushDestroyed();
    // The 5 must match the number of events listed in the lambda, because vectors of different
    // length compare unequal.
    EXPECT_EQ(listeners(), std::vector<size_t>(5, 0u));
    EXPECT_TRUE(engine::ecs::World::LiveWorlds().empty());
}

TEST_F(GameBootFixture, AutomationQueriesDescribeStatePlayerAndRuntime) {
    Frames(1);
    auto state = *engine->GetAutomation().Execute("get state");
    EXPECT_EQ(state["current"], "Init");
    EXPECT_EQ(state["previous"], "None");
    auto player = *engine->GetAutomation().Execute("get player");
    // Pins the order of the fields as well: sorted by name, Currency would come ahead of this key.
    EXPECT_EQ(player["player"].begin().key(), "IsGameLaunchedBefore");
    EXPECT_EQ(player["player"]["Currency"], Data().PlayerData->Currency);
    auto runtime = *engine->GetAutomation().Execute("get runtime");
    // States are answered by name, as in the state query, not as the enum's number.
    EXPECT_EQ(runtime["runtime"]["CurrentGameStateType"], "Init");
}

// Counts the change events a later system of the same run sees.
class ChangeProbe : public engine::ecs::IRunSystem {
public:
    // Static because the group creates the probe from its type alone and the test holds no object
    // to ask. The count therefore outlives a case and has to be reset before each run.
    static inline int Seen = 0;
    void Run() override {
        for (engine::ecs::Entity e : _events) {
            (void)e;
            ++Seen;
        }
    }

private:
    engine::ecs::Filter<engine::ecs::Inc<GameStateChangedEvent>> _events;
};

struct StateCase {
    // Becomes part of the test's name unchanged, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char* Name;
    std::vector<GameStateType> Requests;
    GameStateType Current, Previous;
};

class SetGameState : public ::testing::TestWithParam<StateCase> {};

TEST_P(SetGameState, AppliesRequestsInOrderAndAnnouncesEachForOneRun) {
    const StateCase& c = GetParam();
    SharedData data;
    data.RuntimeData = std::make_unique<RuntimeData>();
    // A start other than the default None lets the previous state show whether a request was
    // applied; with no request it stays None.
    data.RuntimeData->CurrentGameStateType = GameStateType::Level;
    engine::ecs::World world;
    engine::ecs::Systems group(world, "test");
    group.Add<SetGameStateSystem>();
    // Added after the system under test, so it sees the events of the same run. The one-frame
    // removal is registered after both; placed before the probe, it would leave nothing to count.
    group.Add<ChangeProbe>();
    group.OneFrame<GameStateChangedEvent>();
    group.Inject(data);
    group.Init();
    for (GameStateType t : c.Requests) {
        world.NewEntity().Get<SetGameStateRequest>().NewGameStateType = t;
    }
    ChangeProbe::Seen = 0;
    group.Run();
    EXPECT_EQ(data.RuntimeData->CurrentGameStateType, c.Current);
    EXPECT_EQ(data.RuntimeData->PreviousGameStateType, c.Previous);
    // One event per request, even when the state stays the same: SameState asks for Level while in
    // Level and still expects 1.
    EXPECT_EQ(ChangeProbe::Seen, static_cast<int>(c.Requests.size()));
    EXPECT_EQ(world.Count<GameStateChangedEvent>(), 0u);
    EXPECT_EQ(world.EntityCount(), 0u);  // request entities end with their request, events with the run
}

// TwoLastWins traced: Level becomes Pause with previous Level, then Pause becomes MainMenu with
// previous Pause. In SameState the previous state goes from None to Level, which shows that the
// request was not skipped.
INSTANTIATE_TEST_SUITE_P(
    Table, SetGameState,
    ::testing::Values(StateCase{"None", {}, GameStateType::Level, GameStateType::None},
                      StateCase{"One", {GameStateType::Pause}, GameStateType::Pause, GameStateType::Level},
                      StateCase{
                          "SameState", {GameStateType::Level}, GameStateType::Level, GameStateType::Level},
                      StateCase{"TwoLastWins",
                                {GameStateType::Pause, GameStateType::MainMenu},
                                GameStateType::MainMenu,
                                GameStateType::Pause}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace game

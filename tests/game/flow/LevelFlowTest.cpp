#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Ui.h"
#include "game/core/FromThisLevelMarker.h"
#include "game/core/MonoProviders.h"
#include "game/core/Random.h"
#include "game/core/Timer.h"
#include "game/data/LevelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SceneData.h"
#include "game/data/StaticData.h"
#include "game/flow/GameBootFixture.h"
#include "game/flow/LevelComponents.h"
#include "game/flow/LevelRequests.h"
#include "game/ui/framework/GameUI.h"
#include "game/ui/framework/LoadingScreen.h"
#include "game/ui/gameplay/GameScreen.h"
#include "game/ui/tutorial/TutorialRequests.h"

namespace game {
namespace {

// The real game with a level played from the main menu, driven as a player would through the automation.
class LevelFlow : public GameBootFixture {
protected:
    engine::Json Run(const std::string& line) { return *engine->GetAutomation().Execute(line); }
    engine::Json Level() { return Run("get level"); }
    /// Taps PLAY on the main menu; the level is built in the next frame.
    void Play() {
        Frames(1);
        engine::Json tap = Run("tap GameUI/MainMenuScreen/PlayButton");
        ASSERT_NE(tap["ok"], false) << tap.dump();
    }
    /// Runs frames until the terrain is ready and the level runs; the number of frames it took.
    int WaitUntilReady(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Runtime().IsReadyToDig) {
                return i;
            }
        }
        ADD_FAILURE() << "the level never got ready: " << Level().dump();
        return limit;
    }
    int Count(const std::function<bool(engine::ecs::Entity)>& which) {
        std::vector<engine::ecs::Entity> all;
        World().GetAliveEntities(all);
        return static_cast<int>(std::count_if(all.begin(), all.end(), which));
    }
    int LevelEntities() {
        return Count([](engine::ecs::Entity e) { return e.Has<FromThisLevelMarker>(); });
    }
    /// The log lines of the frames run since the last call, as (frame, text).
    std::vector<std::pair<int, std::string>> LogSince() {
        std::vector<std::pair<int, std::string>> out;
        const engine::Json log = Run("get log");
        for (const auto& line : log["lines"]) {
            out.emplace_back(line["frame"].get<int>(), line["text"].get<std::string>());
        }
        return out;
    }
    static int FrameOf(const std::vector<std::pair<int, std::string>>& lines, const std::string& text) {
        for (const auto& [frame, t] : lines) {
            if (t.find(text) != std::string::npos) {
                return frame;
            }
        }
        return -1;
    }
    GameUI& Ui() { return *Entry().ui; }
};

// Everything that builds a level from a play request happens in the one frame after the tap, in the order of
// the schedule: the level, its preparation, its items and shovel, the start.
TEST_F(LevelFlow, PlayBuildsAndPreparesTheLevelInTheNextFrameInScheduleOrder) {
    Play();
    LogSince();
    Frames(1);
    const auto lines = LogSince();
    const std::vector<std::string> chain = {"Create level with idx: 0, max lvl: ",
                                            "StartInitLevelSystem_0",
                                            "StartInitLevelSystem_1 = 0",
                                            "StartInitLevelSystem_2",
                                            "StartInitLevelSystem_3",
                                            "StartInitLevelSystem_4"};
    int previous = -1;
    size_t at = 0;
    for (const std::string& step : chain) {
        auto it = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(),
                               [&](const auto& l) { return l.second.find(step) != std::string::npos; });
        ASSERT_NE(it, lines.end()) << "missing or out of order: " << step;
        EXPECT_TRUE(previous == -1 || it->first == previous) << step << " in another frame";
        previous = it->first;
        at = static_cast<size_t>(it - lines.begin()) + 1;
    }

    engine::Json level = Level();
    EXPECT_TRUE(level["present"]);
    EXPECT_TRUE(level["inited"]);
    EXPECT_EQ(level["template"], "templates/levels/level_1");
    EXPECT_EQ(level["neededItems"], (engine::Json{{"bone", 3}}));
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<DrivingByPlayerMarker>(); }), 1);
    EXPECT_EQ(Count([](engine::ecs::Entity e) {
                  return e.Has<ItemDataComponent>() && e.Get<ItemDataComponent>().Value->Id == "bone";
              }),
              3);
    EXPECT_TRUE(Ui().GameScreen->IsScreenShow());
    EXPECT_FALSE(Data().SceneData->LevelPoint->GetObject().ActiveInHierarchy()) << "the menu backdrop goes";
    EXPECT_TRUE(Ui().LoadingScreen->GetObject().ActiveInHierarchy())
        << "the cover stays until the ground is ready";
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Level);
    EXPECT_FALSE(Runtime().IsReadyToDig);
}

// The terrain set-up waits one frame for the unload, then awaits each stroke for a frame of its own: the
// resets and paints of the grid points, the trenches, and then the level runs.
TEST_F(LevelFlow, TheTerrainIsReadiedOneStrokeAFrameThenTheCoverLiftsAndTheClockStarts) {
    Play();
    LogSince();
    Frames(1);
    const int built = FrameOf(LogSince(), "StartInitLevelSystem_4");
    ASSERT_GT(built, 0);
    const engine::Json before = Level();
    const int grid = 2, trenches = 8;  // level 1's marker points
    EXPECT_EQ(before["setup"]["strokes"], 2 * grid + trenches);

    const int frames = WaitUntilReady();
    const auto lines = LogSince();
    EXPECT_EQ(FrameOf(lines, "InitTerrain_1"), built + 1 + grid);
    EXPECT_EQ(FrameOf(lines, "InitTerrain_2"), built + 1 + 2 * grid);
    EXPECT_EQ(FrameOf(lines, "InitTerrain_3"), built + 1 + 2 * grid + trenches);
    EXPECT_EQ(frames, 1 + 2 * grid + trenches);

    engine::Json level = Level();
    EXPECT_EQ(level["setup"]["strokesDone"], 2 * grid + trenches);
    EXPECT_TRUE(level["terrain"]["setUp"]);
    EXPECT_FALSE(Ui().LoadingScreen->GetObject().ActiveInHierarchy());
    // The routine asks for the clock after the frame's update: the clock starts in the next one.
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<StartLevelTimerRequest>(); }), 1);
    Frames(1);
    EXPECT_EQ(Runtime().LevelTimer, 90) << "the clock starts at the level's time";
    EXPECT_EQ(Count([](engine::ecs::Entity e) { return e.Has<StartLevelTimerRequest>(); }), 0);
    // The trenches are dug: the ground under one lies lower than the untouched ground beside it.
    engine::Json trench = Run("probe 0 2.2");
    engine::Json ground = Run("probe -6 0");
    ASSERT_TRUE(trench["hit"]);
    ASSERT_TRUE(ground["hit"]);
    EXPECT_LT(trench["y"].get<float>(), ground["y"].get<float>() - 0.3f);
    EXPECT_EQ(ground["layer"], "Ground");
}

// A ray far outside the world once started at an infinite point (the float cast of 1e308): points past a
// million units are refused, what is not a finite number too.
TEST_F(LevelFlow, ProbeRefusesPointsFarOutsideTheWorld) {
    Frames(1);
    for (const char* line : {"probe 1e308 0", "probe 0 -1000001", "probe nan 0", "probe 0 inf", "probe 1"}) {
        engine::Json answer = Run(line);
        EXPECT_EQ(answer["ok"], false) << line << ": " << answer.dump();
    }
    engine::Json farthest = Run("probe 1000000 -1000000");
    EXPECT_EQ(farthest["ok"], true) << farthest.dump();
    EXPECT_EQ(farthest["hit"], false);
    EXPECT_EQ(farthest["x"], 1e6);
}

// The clock shows its first time a second after the start, and stops while the time scale is 0 and while
// the game is paused.
TEST_F(LevelFlow, TheCountdownTicksOnGameTimeAndFreezesInPause) {
    Play();
    WaitUntilReady();
    Frames(1);  // the clock starts
    Frames(59);
    EXPECT_EQ(Runtime().LevelTimer, 90);
    EXPECT_EQ(Ui().GameScreen->timerText->PlainText(), "");
    Frames(1);
    EXPECT_EQ(Runtime().LevelTimer, 89);
    EXPECT_EQ(Ui().GameScreen->timerText->PlainText(), "01:29");

    engine->Time().SetTimeScale(0);
    Frames(180);
    EXPECT_EQ(Runtime().LevelTimer, 89) << "no game time, no tick";
    engine->Time().SetTimeScale(1);

    ASSERT_NE(Run("tap GameUI/GameScreen/TopBar/PauseButton")["ok"], false);
    Frames(180);
    EXPECT_EQ(Runtime().CurrentGameStateType, GameStateType::Pause);
    EXPECT_EQ(Runtime().LevelTimer, 89) << "paused";
    ASSERT_NE(Run("tap GameUI/PauseScreen/Panel/ContinueButton")["ok"], false);
    Frames(60);
    EXPECT_EQ(Runtime().LevelTimer, 88) << "it goes on from the same second";
}

// Leaving a level removes everything spawned for it and nothing else: the joystick entity stays.
TEST_F(LevelFlow, TeardownLeavesNoEntityOrObjectOfTheLevel) {
    Frames(1);
    std::vector<engine::ecs::Entity> all;
    World().GetAliveEntities(all);
    const size_t entitiesBefore = all.size();
    const size_t objectsBefore = engine->GetScene().ObjectCount();
    Play();
    WaitUntilReady();
    ASSERT_GT(LevelEntities(), 4);
    ASSERT_GT(engine->GetScene().ObjectCount(), objectsBefore);

    World().NewEntity().Get<DespawnLevelRequest>();
    Frames(2);
    EXPECT_EQ(LevelEntities(), 0);
    EXPECT_FALSE(Level()["present"]);
    // What systems made stays: the joystick entity from before. The tutorial's request that the level's start
    // made is gone, handled by the tutorial system.
    const int tutorialRequests = Count([](engine::ecs::Entity e) { return e.Has<StartTutorialRequest>(); });
    EXPECT_EQ(tutorialRequests, 0);
    all.clear();
    World().GetAliveEntities(all);
    EXPECT_EQ(all.size(), entitiesBefore + tutorialRequests) << Run("get entities").dump();
    EXPECT_EQ(engine->GetScene().ObjectCount(), objectsBefore);
    EXPECT_EQ(Runtime().LevelNeededItems.Count(), 0u);
}

// A restart builds the level spawned last, whatever the player's index says by then; a spawn or restart made
// together with a teardown waits 0.05 s of game time (three frames of 1/60 s).
TEST_F(LevelFlow, RestartRebuildsTheLastLevelAfterTheTeardownsDelay) {
    Data().PlayerData->LevelIdx = 2;
    Play();
    WaitUntilReady();
    EXPECT_EQ(Runtime().LastLevelIdx, 2);
    Data().PlayerData->LevelIdx = 4;

    World().NewEntity().Get<DespawnLevelRequest>();
    World().NewEntity().Get<RestartLevelRequest>();
    Frames(1);
    EXPECT_FALSE(Level()["present"]) << "torn down, the restart waits";
    EXPECT_EQ(Count([](engine::ecs::Entity e) {
                  return e.Has<RestartLevelRequest>() && e.Has<Timer<DelayTimer>>();
              }),
              1);
    Frames(1);
    EXPECT_FALSE(Level()["present"]);
    Frames(1);
    engine::Json level = Level();
    ASSERT_TRUE(level["present"]) << level.dump();
    EXPECT_EQ(level["levelIdx"], 2);
    EXPECT_EQ(level["template"], Data().StaticData->LevelAt(2).Prefab.Id());
}

// The first level keeps its authored items; from the second level on every entry draws an item of its group,
// and one seed draws the same items.
TEST_F(LevelFlow, ItemsAreDrawnFromTheirGroupsFromTheSecondLevelOnRepeatablyWithASeed) {
    auto draw = [this](int eventLevel, uint32_t seed) {
        Boot();
        Data().PlayerData->EventLevelIdx = eventLevel;
        Data().PlayerData->LevelIdx = 1;
        Random::InitState(seed);
        Play();
        Frames(1);
        std::vector<std::string> items;
        for (const auto& [item, count] : Runtime().LevelNeededItems) {
            items.push_back(item->Id);
        }
        return items;
    };
    const LevelData& level = Data().StaticData->LevelAt(1);
    std::vector<std::string> authored;
    std::vector<ItemsGroupType> groups;
    for (const ItemAmount& needed : level.NeededItems) {
        authored.push_back(needed.ItemData->Id);
        groups.push_back(needed.ItemData->Group);
    }
    EXPECT_EQ(draw(0, 11), authored) << "the first level plays its authored items";

    const std::vector<std::string> first = draw(3, 11);
    ASSERT_EQ(first.size(), groups.size());
    for (size_t i = 0; i < first.size(); ++i) {
        bool inGroup = false;
        for (const auto& item : Data().StaticData->ItemsByGroup.At(groups[i])) {
            inGroup |= item->Id == first[i];
        }
        EXPECT_TRUE(inGroup) << first[i] << " is not of its entry's group";
    }
    EXPECT_EQ(draw(3, 11), first) << "the same seed draws the same items";
}

// Entries of one group draw different items while the group holds enough of them, so the preparation gets
// through at its first try. The second level's two entries share a group; cut to two items, that group leaves
// each seed one way to draw them.
TEST_F(LevelFlow, EntriesOfOneGroupDrawDifferentItemsAtTheFirstTry) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Boot();
        const LevelData& level = Data().StaticData->LevelAt(1);
        ASSERT_EQ(level.NeededItems.size(), 2u);
        const ItemsGroupType group = level.NeededItems[0].ItemData->Group;
        ASSERT_EQ(level.NeededItems[1].ItemData->Group, group);
        auto& items = Data().StaticData->ItemsByGroup.At(group);
        ASSERT_GE(items.size(), 2u);
        items.resize(2);
        Data().PlayerData->EventLevelIdx = 3;
        Data().PlayerData->LevelIdx = 1;
        Random::InitState(seed);
        Play();
        LogSince();
        Frames(1);
        int starts = 0;
        for (const auto& [frame, text] : LogSince()) {
            starts += text == "StartInitLevelSystem_0" ? 1 : 0;
        }
        EXPECT_EQ(starts, 1) << "seed " << seed;
        EXPECT_TRUE(Level()["inited"]) << "seed " << seed;
        std::set<std::string> drawn;
        for (const auto& [item, count] : Runtime().LevelNeededItems) {
            drawn.insert(item->Id);
        }
        EXPECT_EQ(drawn, (std::set<std::string>{items[0]->Id, items[1]->Id})) << "seed " << seed;
    }
}

// An error while a level is prepared leaves it unprepared, so the next frame starts the preparation over,
// every frame until it gets through; the cover stays up meanwhile. Two entries of one item make the counts of
// the items to find refuse the second.
TEST_F(LevelFlow, APreparationThatFailsStartsOverEveryFrameUntilItGetsThrough) {
    LevelData& level = const_cast<LevelData&>(Data().StaticData->LevelAt(0));
    const std::vector<ItemAmount> authored = level.NeededItems;
    level.NeededItems.push_back(authored.front());
    Play();
    LogSince();
    Frames(3);
    auto lines = LogSince();
    int starts = 0;
    for (const auto& [frame, text] : lines) {
        starts += text == "StartInitLevelSystem_0" ? 1 : 0;
    }
    EXPECT_EQ(starts, 3) << "one start a frame";
    EXPECT_FALSE(Level()["inited"]);
    EXPECT_TRUE(Ui().LoadingScreen->GetObject().ActiveInHierarchy());

    level.NeededItems = authored;
    Frames(1);
    EXPECT_TRUE(Level()["inited"]);
    EXPECT_GT(WaitUntilReady(), 1);
    EXPECT_EQ(Level()["neededItems"], (engine::Json{{"bone", 3}}));
}

// An error inside the terrain set-up ends it: the cover stays, the clock does not start, digging stays off,
// and nothing tries again.
TEST_F(LevelFlow, AnErrorInTheTerrainSetUpEndsItWithoutARetry) {
    Data().SceneData->TerrainKitRuntime = {};
    Play();
    Frames(30);
    engine::Json level = Level();
    EXPECT_TRUE(level["inited"]);
    EXPECT_EQ(level["setup"]["step"], 2) << "it ended where the kit was needed";
    EXPECT_EQ(level["setup"]["strokesDone"], 0);
    EXPECT_FALSE(Runtime().IsReadyToDig);
    EXPECT_TRUE(Ui().LoadingScreen->GetObject().ActiveInHierarchy());
    EXPECT_EQ(Runtime().LevelTimer, 0);
    int errors = 0;
    const engine::Json log = Run("get log all");
    for (const auto& line : log["lines"]) {
        errors += line["level"] == "error" &&
                  line["text"].get<std::string>().find("terrain kit") != std::string::npos;
    }
    EXPECT_EQ(errors, 1) << "reported once";
}

// A pickable spawn group buries the item its entry of the level's needed items names (drawn from the second
// level on); a group that is not pickable keeps its own.
TEST_F(LevelFlow, PickableGroupsBuryTheNeededItemAndOthersTheirOwn) {
    Data().PlayerData->EventLevelIdx = 2;
    Random::InitState(5);
    Play();
    Frames(1);
    ASSERT_EQ(Runtime().LevelNeededItems.Count(), 1u);
    const std::string needed = Runtime().LevelNeededItems.begin()->first->Id;
    auto buried = [this] {
        std::multiset<std::string> ids;
        std::vector<engine::ecs::Entity> all;
        World().GetAliveEntities(all);
        for (engine::ecs::Entity e : all) {
            if (e.Has<ItemDataComponent>()) {
                ids.insert(e.Get<ItemDataComponent>().Value->Id);
            }
        }
        return ids;
    };
    EXPECT_EQ(buried(), (std::multiset<std::string>{needed, needed, needed}));

    Boot();
    auto& prototype = engine->GetAssets().Get<engine::Template>("templates/levels/level_1").Root();
    prototype.GetComponent<LevelMonoProvider>()->Value.SpawnStructs.at(0).IsPickable = false;
    Data().PlayerData->EventLevelIdx = 2;
    Random::InitState(5);
    Play();
    Frames(1);
    EXPECT_EQ(buried(), (std::multiset<std::string>{"bone", "bone", "bone"})) << "the group's own item";
}

// A spawn point spawns its object once, as part of the level, as soon as its object is active; an inactive
// point waits.
TEST_F(LevelFlow, SpawnPointsWaitWhileInactiveThenSpawnOnce) {
    Frames(1);
    engine::SceneObject& point = engine->GetScene().CreateObject("SpawnPoint");
    point.GetTransform().SetPosition({2, 0, 3});
    point.SetActive(false);
    engine::ecs::Entity entity = World().NewEntity();
    entity.Get<SpawnPointProvider>().Value = &point.GetTransform();
    SpawnPointDataProvider& what = entity.Get<SpawnPointDataProvider>();
    what.Prefab = {"templates/items/coin",
                   engine->GetAssets().Find<engine::Template>("templates/items/coin")};
    what.Id = 7;
    Frames(3);
    EXPECT_FALSE(entity.Has<WorkedOutMarker>());
    EXPECT_EQ(point.GetTransform().Children().size(), 0u);

    point.SetActive(true);
    Frames(3);
    EXPECT_TRUE(entity.Has<WorkedOutMarker>());
    ASSERT_EQ(point.GetTransform().Children().size(), 1u) << "spawned once, under the point";
    int spawned = 0;
    std::vector<engine::ecs::Entity> all;
    World().GetAliveEntities(all);
    for (engine::ecs::Entity e : all) {
        if (e.Has<SpawnData>()) {
            ++spawned;
            EXPECT_EQ(e.Get<SpawnData>().Id, 7);
            EXPECT_EQ(e.Get<SpawnData>().SpawnEntity, entity);
            EXPECT_TRUE(e.Has<FromThisLevelMarker>());
        }
    }
    EXPECT_EQ(spawned, 1);
}

}  // namespace
}  // namespace game

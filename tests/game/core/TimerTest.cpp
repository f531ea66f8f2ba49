/*
 * Drives countdown components through a small update loop and checks in which frame they run out,
 * what their done events allow, and when entities disappear. The fixture owns the scene, the ECS
 * world, the clock and the spawning services, and nests the real timer group between two hook
 * systems. A test sets up entities or hooks, then calls Frame, which advances the clock before
 * running the systems. Expectations therefore depend on system order as much as on time: a
 * component added before the timer group is decreased in the same frame, one added after it waits
 * for the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ecs/Ecs.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Scene.h"
#include "engine/time/Clock.h"
#include "game/core/DespawnAtTimerSystem.h"
#include "game/core/MonoEntity.h"
#include "game/core/PrefabFactory.h"
#include "game/core/Providers.h"
#include "game/core/TimerSystems.h"
#include "game/services/CleanService.h"
#include "game/services/PoolService.h"

namespace game {
namespace {

using engine::ecs::Entity;

// A system that runs whatever the test hands it, so a test can act before or after the timer group.
class StepSystem final : public engine::ecs::IRunSystem {
public:
    // An empty function is allowed, so a test fills in just the hook it needs and the other does
    // nothing.
    std::function<void()> Step;
    void Run() override {
        if (Step) {
            Step();
        }
    }
};

// Keeps a test entity alive whatever else it loses.
struct Keep {};

// A request handler that waits while a delay countdown blocks its request.
struct TestRequest {};
class BlockedHandlerSystem final : public engine::ecs::IRunSystem {
public:
    // Points at the fixture's counter and must be set before a request becomes ready, because Run
    // dereferences it without a check.
    int* Handled = nullptr;
    void Run() override {
        for (Entity entity : _ready) {
            ++*Handled;
            entity.Del<TestRequest>();
        }
    }

private:
    // Excluding the countdown is what makes a request wait: the entity enters this filter once its
    // Timer<DelayTimer> is gone and leaves it when TestRequest is deleted.
    engine::ecs::Filter<engine::ecs::Inc<TestRequest>, engine::ecs::Exc<Timer<DelayTimer>>> _ready;
};

// The document is registered under the key "effect", while the spawned scene object is called
// "Effect". Tests use the first to get the template and the second to find the object.
const char* kEffect = R"({"type": "Template", "root": {
    "name": "Effect", "components": [{"type": "MonoEntity"}, {"type": "GameObjectMonoProvider"}]}})";

// The update group's shape around the timers: a step before the timer group, the timer group, the spawn
// group's despawn system and the blocked handler, and a step after them. Every frame lasts 1/60 s.
class TimerFixture : public ::testing::Test {
protected:
    // Systems run in the order they are added here, which the frame counts in the tests depend on.
    // The clock and the factory are injected after the last system is added and before Init, so
    // the nested timer group and the despawn system have them by the first Run.
    TimerFixture() {
        assets.LoadDocuments({{"effect", "", kEffect}});
        before = &update.Add<StepSystem>();
        auto timers = std::make_unique<engine::ecs::Systems>(world, "TimerSystems");
        AddTimerSystems(*timers);
        update.Add(std::move(timers));
        update.Add<DespawnAtTimerSystem>();
        update.Add<BlockedHandlerSystem>().Handled = &handled;
        after = &update.Add<StepSystem>();
        update.Inject(clock).Inject(factory);
        update.Init();
    }

    void Frame() {
        // The clock moves first, so the systems see this frame's duration. The counter rises after
        // the run, so inside a hook it holds the number of completed frames, starting from 0.
        clock.BeginFrame(1.0 / 60.0);
        update.Run();
        ++frame;
    }

    engine::Assets assets;
    engine::Scene scene;
    engine::ecs::World world;
    engine::Clock clock;
    // Declaration order matters from here: the cleaner takes the pools, and the factory takes the
    // world, pools, cleaner and scene, so each must be constructed before what refers to it.
    PoolService pools{scene, {}};
    CleanService cleaner{pools};
    PrefabFactory factory{world, pools, cleaner, scene};
    engine::ecs::Systems update{world, " - UPDATE"};
    StepSystem* before = nullptr;
    StepSystem* after = nullptr;
    int handled = 0;
    int frame = 0;
};

using TimerCountdown = TimerFixture;

// A countdown of 0.05 s loses 1/60 s, about 0.0167, per frame: roughly 0.033 is left after the
// first frame, 0.017 after the second and nothing after the third.
TEST_F(TimerCountdown, AddedBeforeTheTimerGroupRunsOutInTheThirdFrame) {
    Entity entity = world.NewEntity();
    std::vector<int> doneSeen;
    before->Step = [&] {
        if (frame == 0) {
            entity.Get<Timer<DelayTimer>>().Value = 0.05f;
        }
    };
    after->Step = [&] {
        if (entity.Has<TimerDoneEvent<DelayTimer>>()) {
            // The counter has not risen yet while the hook runs, so adding one gives the frame's
            // number counted from 1.
            doneSeen.push_back(frame + 1);
        }
    };
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    EXPECT_EQ(doneSeen, std::vector<int>{3});
    // The entity carried nothing but the countdown: it ends with its done event.
    EXPECT_FALSE(entity.IsAlive());
}

// The hook writes 0.5 after the timer group has already run, so the first frame leaves the value
// whole and the second brings it to about 0.483.
TEST_F(TimerCountdown, AddedAfterTheTimerGroupIsFirstDecreasedInTheNextFrame) {
    Entity entity = world.NewEntity();
    entity.Get<Keep>();
    after->Step = [&] {
        if (frame == 0) {
            entity.Get<Timer<ScanTimer>>().Value = 0.5f;
        }
    };
    Frame();
    EXPECT_FLOAT_EQ(entity.Get<Timer<ScanTimer>>().Value, 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(entity.Get<Timer<ScanTimer>>().Value, 0.5f - 1.0f / 60.0f);
}

TEST_F(TimerCountdown, NeverRunsOutWhileTheTimeScaleIsZero) {
    Entity entity = world.NewEntity();
    entity.Get<Timer<EndBigShovelBoosterTimer>>().Value = 0.01f;
    // One frame at normal speed would take 0.0167 s and finish this 0.01 s countdown. With a scale
    // of zero, 120 frames leave it untouched, so the timers follow scaled time.
    clock.SetTimeScale(0.0f);
    for (int i = 0; i < 120; ++i) {
        Frame();
    }
    ASSERT_TRUE(entity.Has<Timer<EndBigShovelBoosterTimer>>());
    EXPECT_FLOAT_EQ(entity.Get<Timer<EndBigShovelBoosterTimer>>().Value, 0.01f);
}

TEST_F(TimerCountdown, DoneEventIsSeenBeforeTheTimerGroupInTheNextFrameThenRemoved) {
    Entity entity = world.NewEntity();
    // Without this component the entity would die along with its done event, before the last hook
    // asks about it.
    entity.Get<Keep>();
    // A countdown that starts at zero finishes in the first timer run. Its event lasts until the
    // timer group runs again, which gives systems placed ahead of the group one chance to see it.
    entity.Get<Timer<ScanTimer>>().Value = 0.0f;
    std::vector<std::string> seen;
    before->Step = [&] {
        seen.push_back("before:" + std::to_string(entity.Has<TimerDoneEvent<ScanTimer>>()));
    };
    after->Step = [&] { seen.push_back("after:" + std::to_string(entity.Has<TimerDoneEvent<ScanTimer>>())); };
    Frame();
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"before:0", "after:1", "before:1", "after:0"}));
}

TEST_F(TimerCountdown, KindsCountDownIndependently) {
    Entity entity = world.NewEntity();
    // The first frame takes about 0.0167 s: more than the 0.01 s scan countdown, but a small part
    // of the 1 s despawn countdown on the same entity.
    entity.Get<Timer<ScanTimer>>().Value = 0.01f;
    entity.Get<Timer<DespawnTimer>>().Value = 1.0f;
    Frame();
    EXPECT_TRUE(entity.Has<TimerDoneEvent<ScanTimer>>());
    EXPECT_FALSE(entity.Has<TimerDoneEvent<DespawnTimer>>());
    EXPECT_TRUE(entity.Has<Timer<DespawnTimer>>());
}

TEST_F(TimerCountdown, BlockedRequestIsHandledInTheFrameItsDelayRunsOut) {
    Entity request = world.NewEntity();
    request.Get<TestRequest>();
    request.Get<Timer<DelayTimer>>().Value = 0.05f;
    Frame();
    Frame();
    EXPECT_EQ(handled, 0);
    // The third frame ends the countdown, and the handler, placed after the timer group, picks up
    // the request in that same update rather than one frame later.
    Frame();
    EXPECT_EQ(handled, 1);
    // The leftover done event holds the entity one more frame.
    EXPECT_TRUE(request.IsAlive());
    Frame();
    EXPECT_FALSE(request.IsAlive());
}

TEST(TimerSystems, RunInTheirFixedOrder) {
    engine::ecs::World world;
    engine::ecs::Systems group(world, "TimerSystems");
    AddTimerSystems(group);
    std::vector<std::string> names;
    for (const auto& entry : group.Describe()) {
        // Depth 1 selects the systems directly inside the group. The names contain the tag types,
        // so renaming, adding or reordering a timer has to be matched in the expected list.
        if (entry.Depth == 1) {
            names.push_back(entry.Name);
        }
    }
    const std::vector<std::string> expected = {"TimerSystem<EnableTimer>",
                                               "TimerSystem<DisableTimer>",
                                               "TimerSystem<EnableCanvasTimer>",
                                               "TimerSystem<DisableCanvasTimer>",
                                               "TimerSystem<DropMoneyTimer>",
                                               "TimerSystem<StartTimer>",
                                               "TimerSystem<DeadDespawnTimer>",
                                               "TimerSystem<ImpactTimer>",
                                               "TimerSystem<ScanTimer>",
                                               "TimerSystem<DelayTimer>",
                                               "TimerSystem<ReloadingTimer>",
                                               "TimerSystem<EndBigShovelBoosterTimer>",
                                               "TimerSystem<EndSpeedUpShovelBoosterTimer>",
                                               "TimerSystem<TimerToLoot>",
                                               "TimerSystem<DespawnTimer>",
                                               "TimerSystem<ShowingEarningViewTimer>"};
    EXPECT_EQ(names, expected);
}

TEST(TimerSystems, WithoutTheClockInjectedTheRunFails) {
    engine::ecs::World world;
    engine::ecs::Systems group(world, "TimerSystems");
    AddTimerSystems(group);
    // Init succeeds without a clock; the missing injection surfaces as an exception from Run.
    group.Init();
    EXPECT_THROW(group.Run(), std::logic_error);
}

using DespawnAtTimer = TimerFixture;

TEST_F(DespawnAtTimer, EffectWithDespawnTimeZeroGoesInTheFirstRun) {
    Entity effect = factory.Spawn(assets.Get<engine::Template>("effect"), {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                  nullptr, false);
    // The despawn system runs after the timer group, so a zero countdown ends and the entity is
    // removed within one update. The scene object is looked up after a flush, which completes
    // pending destruction.
    effect.Get<Timer<DespawnTimer>>().Value = 0.0f;
    effect.Get<DespawnAtTimerRequest>();
    Frame();
    EXPECT_FALSE(effect.IsAlive());
    scene.FlushDestroyed();
    EXPECT_EQ(scene.Find("Effect"), nullptr);
}

TEST_F(DespawnAtTimer, WaitsForItsCountdown) {
    Entity effect = factory.Spawn(assets.Get<engine::Template>("effect"), {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                  nullptr, false);
    // About 0.013 s of the 0.03 s remains after the first frame, and the second frame uses it up.
    effect.Get<Timer<DespawnTimer>>().Value = 0.03f;
    effect.Get<DespawnAtTimerRequest>();
    Frame();
    EXPECT_TRUE(effect.IsAlive());
    Frame();
    EXPECT_FALSE(effect.IsAlive());
}

TEST_F(DespawnAtTimer, RequestWhoseObjectIsGoneStillRemovesTheEntity) {
    Entity effect = factory.Spawn(assets.Get<engine::Template>("effect"), {0, 0, 0}, glm::quat(1, 0, 0, 0),
                                  nullptr, false);
    effect.Get<Timer<DespawnTimer>>().Value = 0.0f;
    effect.Get<DespawnAtTimerRequest>();
    // The object is destroyed and flushed before the update, so the despawn system meets an entity
    // whose scene object no longer exists and must still remove the entity.
    scene.Destroy(*scene.Find("Effect"));
    scene.FlushDestroyed();
    Frame();
    EXPECT_FALSE(effect.IsAlive());
}

}  // namespace
}  // namespace game

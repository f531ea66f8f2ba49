/*
 * Checks how a Systems group schedules, injects, runs, cleans up and destroys the systems in it.
 * Small helper systems append strings to one global log, and tests compare that log with an exact
 * expected sequence, so a missing, extra or misplaced call fails. A typical test builds a group
 * over the fixture's world, adds systems, nested groups, injected objects and one-frame types,
 * calls Init and then Run. The order matters: Init fills the fields and closes the schedule, and
 * Run before Init throws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ecs/Ecs.h"

namespace engine::ecs {
namespace {

// Serves both as an event on an entity of its own and as a passing mark on an entity that has
// Health.
struct Hit {
    int Damage = 0;
};
struct Spark {};
struct Health {
    int Value = 10;
};

// Every test system writes what it saw here.
std::vector<std::string> g_log;

// The log is global and outlives a single test, so it is emptied before each one. The world is a
// fixture member and therefore outlives the Systems objects that test bodies create on the stack.
class LogFixture : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    World world;
};

class Recorder : public IInitSystem, public IRunSystem {
public:
    explicit Recorder(std::string name) : _name(std::move(name)) {}
    void Init() override { g_log.push_back("init:" + _name); }
    void Run() override { g_log.push_back("run:" + _name); }

private:
    std::string _name;
};

class InitOnly : public IInitSystem {
public:
    explicit InitOnly(std::string name) : _name(std::move(name)) {}
    void Init() override { g_log.push_back("init:" + _name); }

private:
    std::string _name;
};

class RunOnly : public IRunSystem {
public:
    explicit RunOnly(std::string name) : _name(std::move(name)) {}
    void Run() override { g_log.push_back("run:" + _name); }

private:
    std::string _name;
};

// Adds an event of type T on a new entity each run.
template <class T>
class Emit : public IRunSystem {
public:
    // T is the entity's only component, so deleting T also destroys the entity. The tests rely on
    // this when they expect an entity count of 0.
    void Run() override { _world->NewEntity().Get<T>(); }

private:
    // No test injects the world by hand. The group supplies the one it was built over when Init
    // runs.
    Inject<World> _world;
};

// Logs how many T events it sees.
template <class T>
class CountEvents : public IRunSystem {
public:
    explicit CountEvents(std::string name) : _name(std::move(name)) {}
    void Run() override { g_log.push_back(_name + ":" + std::to_string(_events.Count())); }

private:
    std::string _name;
    Filter<Inc<T>> _events;
};

class Fail : public IRunSystem {
public:
    void Run() override { throw std::runtime_error("system failed"); }
};

TEST_F(LogFixture, OneFrameEventsLiveUntilTheirGroupEnds) {
    Systems frame(world, "Frame");
    frame.Add<CountEvents<Hit>>("hitsBefore");
    frame.Add<Emit<Hit>>();
    frame.Add<CountEvents<Hit>>("hitsAfter");
    auto inner = std::make_unique<Systems>(world, "Inner");
    inner->Add<Emit<Spark>>();
    inner->Add<CountEvents<Spark>>("sparksInside");
    // Spark is registered on the inner group, so it is deleted when that group ends, not when the
    // frame does. That is why sparksInside logs 1 and sparksAfterInner logs 0, while Hit,
    // registered on the outer group, is still counted by hitsAtEnd.
    inner->OneFrame<Spark>();
    frame.Add(std::move(inner));
    frame.Add<CountEvents<Spark>>("sparksAfterInner");
    frame.Add<CountEvents<Hit>>("hitsAtEnd");
    frame.OneFrame<Hit>();
    frame.Init();

    // The second pass shows that nothing carries over: a Hit left from the first run would make
    // hitsBefore log 1 instead of 0.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_log.clear();
        frame.Run();
        EXPECT_EQ(g_log, (std::vector<std::string>{"hitsBefore:0", "hitsAfter:1", "sparksInside:1",
                                                   "sparksAfterInner:0", "hitsAtEnd:1"}));
        EXPECT_EQ(world.Count<Hit>(), 0u);
        EXPECT_EQ(world.EntityCount(), 0u);  // event-only entities go with their event
    }
}

TEST_F(LogFixture, OneFrameComponentsGoOnEntitiesThatStay) {
    Entity hero = world.NewEntity();
    // Health keeps the entity alive once Hit is deleted. With Hit alone, the deletion would remove
    // its last component and the hero with it.
    hero.Get<Health>();
    hero.Get<Hit>().Damage = 3;
    Systems frame(world, "Frame");
    frame.OneFrame<Hit>();
    frame.Init();
    frame.Run();
    EXPECT_TRUE(hero.IsAlive());
    EXPECT_FALSE(hero.Has<Hit>());
}

// A frame's worth of events: entities of their own carrying Hit, or Hit and Spark, and a Hit on every
// entity with Health. It keeps the event entities' handles and logs what the filters see mid-run.
class EmitBurst : public IRunSystem {
public:
    void Run() override {
        // Three rounds make six event entities, three with Hit alone and three with Hit and Spark.
        // The latter survive the deletion of one type and go with the other.
        for (int i = 0; i < 3; ++i) {
            Entity hit = _world->NewEntity();
            hit.Get<Hit>().Damage = i;
            Entity both = _world->NewEntity();
            both.Get<Hit>();
            both.Get<Spark>();
            Events.push_back(hit);
            Events.push_back(both);
        }
        // The loop walks a filter that depends on Health alone, so adding Hit moves entities
        // between the other two filters without changing the one being walked.
        for (Entity e : _living) {
            e.Get<Hit>().Damage = 1;
        }
        // Counted right after the writes, so the filters must already reflect them within the same
        // Run. Event entities lack Health and appear in neither count.
        g_log.push_back("hurt:" + std::to_string(_hurt.Count()) +
                        " unhurt:" + std::to_string(_unhurt.Count()));
    }

    std::vector<Entity> Events;

private:
    Inject<World> _world;
    Filter<Inc<Health>> _living;
    Filter<Inc<Health, Hit>> _hurt;
    Filter<Inc<Health>, Exc<Hit>> _unhurt;
};

TEST_F(LogFixture, OneFrameEventsLeaveNoEntityBehind) {
    std::vector<Entity> heroes;
    for (int i = 0; i < 3; ++i) {
        Entity hero = world.NewEntity();
        hero.Get<Health>().Value = 10 + i;
        heroes.push_back(hero);
    }
    Systems frame(world, "Frame");
    // Add builds the system inside the group and returns a reference to it, which lets the test
    // read Events after each run.
    EmitBurst& burst = frame.Add<EmitBurst>();
    frame.OneFrame<Hit>();
    frame.OneFrame<Spark>();
    frame.Init();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        g_log.clear();
        // Drops the handles of the previous burst, so that the checks below and the slot check
        // after the loop see this run's six only.
        burst.Events.clear();
        frame.Run();
        EXPECT_EQ(g_log, std::vector<std::string>{"hurt:3 unhurt:0"});
        EXPECT_EQ(world.EntityCount(), heroes.size());
        for (Entity e : burst.Events) {
            EXPECT_FALSE(e.IsAlive());
            EXPECT_EQ(e.TryGet<Hit>(), nullptr);
        }
        for (size_t i = 0; i < heroes.size(); ++i) {
            EXPECT_TRUE(heroes[i].IsAlive());
            EXPECT_FALSE(heroes[i].Has<Hit>());
            EXPECT_EQ(heroes[i].Get<Health>().Value, 10 + int(i));
        }
        EXPECT_EQ((world.GetFilter<Inc<Health>, Exc<Hit>>().Count()), heroes.size());
        EXPECT_TRUE((world.GetFilter<Inc<Health, Hit>>().Empty()));
        EXPECT_TRUE(world.GetFilter<Inc<Hit>>().Empty());
        EXPECT_EQ(world.Count<Spark>(), 0u);
    }
    // The second burst reused the first one's slots, each under a new generation.
    std::vector<Entity> second = burst.Events;
    // Freed slots need not come back in index order, so the handles are sorted first. The three
    // heroes hold indices 0 to 2, which leaves 3 to 8 for the six event entities.
    std::sort(second.begin(), second.end());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].Index, heroes.size() + i);
        // A slot's first occupant has generation 1, so 2 means that it was freed and reused
        // exactly once between the bursts.
        EXPECT_EQ(second[i].Generation, 2u);
    }
}

TEST_F(LogFixture, OneFrameDeletionHappensWhenASystemThrows) {
    Systems frame(world, "Frame");
    frame.Add<Emit<Hit>>();
    auto inner = std::make_unique<Systems>(world, "Inner");
    inner->Add<Emit<Spark>>();
    // Throws after Spark and Hit were both emitted, so each group has something to delete while
    // the exception passes through it.
    inner->Add<Fail>();
    inner->Add<RunOnly>("skippedInside");
    inner->OneFrame<Spark>();
    frame.Add(std::move(inner));
    frame.Add<RunOnly>("skippedOutside");
    frame.OneFrame<Hit>();
    frame.Init();

    EXPECT_THROW(frame.Run(), std::runtime_error);
    // Neither RunOnly system logged: the exception stops the rest of the inner group and the rest
    // of the outer one.
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(world.Count<Hit>(), 0u);
    EXPECT_EQ(world.Count<Spark>(), 0u);
    EXPECT_THROW(frame.Run(), std::runtime_error);  // the group stays usable
    EXPECT_EQ(world.Count<Hit>(), 0u);
}

struct ICoroutineRunner {
    virtual ~ICoroutineRunner() = default;
    virtual int Running() const = 0;
};
struct Unrelated {
    int Padding = 1;
};
// The runner interface is not the first base, so a wrong cast would give a wrong address.
struct EntryPoint : Unrelated, ICoroutineRunner {
    int Running() const override { return 2; }
};
struct Settings {
    int Volume = 0;
};
// Reaches a Settings field only through its base class, so it tests that injection matches
// convertible types and not just identical ones.
struct TunedSettings : Settings {};
struct Tool {};
struct NeverInjected {};

class Consumer : public IInitSystem {
public:
    // Copies the pointer during Init, which lets a test prove that the fields are filled before
    // any Init code uses them.
    void Init() override { SeenAtInit = Runner.Get(); }

    Inject<ICoroutineRunner> Runner;
    Inject<Settings> Config;
    Inject<const Settings> ReadOnlyConfig;
    Inject<Tool> Tools;
    Inject<World> WorldRef;
    Inject<NeverInjected> Missing;
    Filter<Inc<Health>> Living;
    Filter<Inc<Health>, Exc<Hit>> Unhurt;
    ICoroutineRunner* SeenAtInit = nullptr;
};

TEST_F(LogFixture, InjectionFillsFieldsByTypeWithTheFirstMatch) {
    Entity hero = world.NewEntity();
    hero.Get<Health>();
    EntryPoint entry;
    TunedSettings tuned;
    Settings plain;
    Systems frame(world, "Frame");
    Consumer& consumer = frame.Add<Consumer>();
    // Both tuned and plain fit a Settings field. The one injected first wins, so Config and
    // ReadOnlyConfig must point to tuned.
    frame.Inject(entry).Inject(tuned).Inject(plain);

    // Adding a system and registering objects fills nothing yet. Until Init the injected fields
    // are null, and a filter reads as empty even though the hero already has Health.
    EXPECT_FALSE(consumer.Runner);
    EXPECT_FALSE(consumer.WorldRef);
    EXPECT_TRUE(consumer.Living.Empty());
    frame.Init();

    ASSERT_TRUE(consumer.Runner);
    // The cast yields the address of the interface part of entry, which is what the field must
    // hold for virtual calls to work.
    EXPECT_EQ(consumer.Runner.Get(), static_cast<ICoroutineRunner*>(&entry));
    EXPECT_EQ(consumer.Runner->Running(), 2);
    EXPECT_EQ(consumer.SeenAtInit, consumer.Runner.Get());
    EXPECT_EQ(consumer.Config.Get(), &tuned);
    EXPECT_EQ(consumer.ReadOnlyConfig.Get(), &tuned);
    EXPECT_EQ(&*consumer.WorldRef, &world);
    EXPECT_FALSE(consumer.Tools);
    EXPECT_FALSE(consumer.Missing);
    EXPECT_EQ(consumer.Missing.Get(), nullptr);
    EXPECT_EQ(consumer.Living.First(), hero);
    // The filters stay live after Init: the new Hit takes the hero out of Unhurt, while Living,
    // which ignores Hit, keeps it.
    hero.Get<Hit>();
    EXPECT_EQ(consumer.Living.Count(), world.GetFilter<Inc<Health>>().Count());
    EXPECT_TRUE(consumer.Unhurt.Empty());
}

TEST_F(LogFixture, NestedGroupsReceiveParentInjectionsFirst) {
    Settings parentSettings;
    Settings nestedSettings;
    Tool tool;
    Systems frame(world, "Frame");
    Consumer& outer = frame.Add<Consumer>();
    auto nested = std::make_unique<Systems>(world, "Nested");
    Consumer& inner = nested->Add<Consumer>();
    // Registered before the parent's object, yet the parent's Settings still wins in the nested
    // system. Tool has no rival in the parent, so the nested group's own one is used.
    nested->Inject(nestedSettings).Inject(tool);
    frame.Add(std::move(nested));
    frame.Inject(parentSettings);
    frame.Init();

    EXPECT_EQ(inner.Config.Get(), &parentSettings);
    EXPECT_EQ(inner.Tools.Get(), &tool);
    EXPECT_EQ(outer.Config.Get(), &parentSettings);
    EXPECT_FALSE(outer.Tools);  // nested injections do not reach the parent
}

// Makes fields that are not its members while it is being built.
class Builder : public IRunSystem {
public:
    Builder() {
        // This filter is gone when the constructor returns. Were it recorded as a field to fill,
        // Init would write through a dangling pointer.
        Filter<Inc<Health>> local;
        (void)local;
        // This field outlives the constructor but lies outside the system object's own storage, so
        // it must stay null although a matching Settings is injected.
        _heapField = std::make_unique<Inject<Settings>>();
    }
    void Run() override {}
    const Inject<Settings>& HeapField() const { return *_heapField; }
    Inject<Settings> Member;

private:
    std::unique_ptr<Inject<Settings>> _heapField;
};

TEST_F(LogFixture, OnlyMembersOfTheSystemAreFilled) {
    Settings settings;
    Systems frame(world, "Frame");
    Builder& builder = frame.Add<Builder>();
    frame.Inject(settings);
    frame.Init();
    EXPECT_EQ(builder.Member.Get(), &settings);
    EXPECT_FALSE(builder.HeapField());
}

TEST_F(LogFixture, InitRunsInScheduleOrderWithNestedGroupsInPlace) {
    Systems frame(world, "Frame");
    frame.Add<InitOnly>("a");
    frame.Add<RunOnly>("b");
    auto nested = std::make_unique<Systems>(world, "Nested");
    nested->Add<InitOnly>("c");
    nested->Add<Recorder>("d");
    frame.Add(std::move(nested));
    frame.Add<Recorder>("e");

    frame.Init();
    // The nested group's systems run at the place where the group was added, between a and e.
    // RunOnly b has no Init and leaves no entry.
    EXPECT_EQ(g_log, (std::vector<std::string>{"init:a", "init:c", "init:d", "init:e"}));
    EXPECT_TRUE(frame.IsInitialized());
    frame.Init();  // once only
    EXPECT_EQ(g_log.size(), 4u);
    g_log.clear();
    frame.Run();
    EXPECT_EQ(g_log, (std::vector<std::string>{"run:b", "run:d", "run:e"}));
}

TEST_F(LogFixture, ScheduleIsFixedAtInit) {
    Systems frame(world, "Frame");
    EXPECT_THROW(frame.Run(), std::logic_error);
    frame.Add<RunOnly>("a");
    frame.Init();
    // Caught by hand because the message is compared too; the checks further down look at the
    // exception type only.
    try {
        frame.Add<RunOnly>("late");
        FAIL() << "adding after Init must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "systems are fixed after Init");
    }
    EXPECT_THROW(frame.Add(std::make_unique<Systems>(world, "Late")), std::logic_error);
    Settings settings;
    EXPECT_THROW(frame.Inject(settings), std::logic_error);
    EXPECT_THROW(frame.OneFrame<Hit>(), std::logic_error);
    // std::invalid_argument derives from std::logic_error, so this check accepts either type for a
    // null group added after Init.
    EXPECT_THROW(frame.Add(nullptr), std::logic_error);
    // The refused calls must leave the schedule as it was: only a runs, and late never shows up in
    // the log.
    frame.Run();
    EXPECT_EQ(g_log, std::vector<std::string>{"run:a"});
}

TEST_F(LogFixture, NestedGroupMustBeFresh) {
    Systems frame(world, "Frame");
    EXPECT_THROW(frame.Add(std::unique_ptr<Systems>()), std::invalid_argument);
    auto used = std::make_unique<Systems>(world, "Used");
    // Once initialised on its own, a group can no longer be nested in another.
    used->Init();
    EXPECT_THROW(frame.Add(std::move(used)), std::logic_error);
}

}  // namespace
}  // namespace engine::ecs

namespace game_side {
// Placed in a different namespace so that the expected name shows qualifiers being dropped, both
// from the template and from its argument.
struct DelayTimer {};
template <class T>
class TimerSystem : public engine::ecs::IRunSystem {
public:
    void Run() override {}
};
}  // namespace game_side

namespace engine::ecs {
namespace {

TEST_F(LogFixture, DescribeListsTheScheduleWithDepth) {
    Systems frame(world, "Frame");
    frame.Add<game_side::TimerSystem<game_side::DelayTimer>>();
    auto physics = std::make_unique<Systems>(world, "Physics");
    physics->Add<InitOnly>("x");
    auto empty = std::make_unique<Systems>(world, "Empty");
    physics->Add(std::move(empty));
    frame.Add(std::move(physics));
    frame.Add<Recorder>("r");

    struct Row {
        int Depth;
        std::string Name;
        bool IsGroup, HasInit, HasRun;
    };
    // Parents come before their children, and each nesting level adds one to Depth. A group's
    // flags sum up its content: Physics holds only an InitOnly and an empty group, so it has Init
    // but no Run, and Empty has neither.
    const std::vector<Row> expected = {
        {0, "Frame", true, true, true},    {1, "TimerSystem<DelayTimer>", false, false, true},
        {1, "Physics", true, true, false}, {2, "InitOnly", false, true, false},
        {2, "Empty", true, false, false},  {1, "Recorder", false, true, true},
    };
    std::vector<Systems::Entry> entries = frame.Describe();
    // Must stop the test on a mismatch, since the loop indexes expected by the size of entries.
    ASSERT_EQ(entries.size(), expected.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].Depth, expected[i].Depth);
        EXPECT_EQ(entries[i].Name, expected[i].Name);
        EXPECT_EQ(entries[i].IsGroup, expected[i].IsGroup);
        EXPECT_EQ(entries[i].HasInit, expected[i].HasInit);
        EXPECT_EQ(entries[i].HasRun, expected[i].HasRun);
    }
}

TEST_F(LogFixture, DestroyedGroupDoesNothing) {
    Systems frame(world, "Frame");
    frame.Add<Recorder>("a");
    frame.Destroy();
    frame.Destroy();
    EXPECT_TRUE(frame.IsDestroyed());
    // On a destroyed group Init and Run quietly return, whereas Run on a group not yet initialised
    // throws. Add still throws here.
    frame.Init();
    frame.Run();
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(frame.IsInitialized());
    // The systems are gone, and the single remaining entry is the group itself.
    EXPECT_EQ(frame.Describe().size(), 1u);
    EXPECT_THROW(frame.Add<Recorder>("late"), std::logic_error);
}

// Destroys its own group from inside Run.
class SelfDestruct : public IRunSystem {
public:
    // Holds a reference to the caller's pointer, not a copy, so that variable must outlive the
    // system and be set before Run.
    explicit SelfDestruct(Systems*& group) : _group(group) {}
    // The caller is one of the group's own systems, so freeing them at once would delete the
    // object whose method is still running.
    void Run() override { _group->Destroy(); }

private:
    Systems*& _group;
};

TEST_F(LogFixture, DestroyDuringRunTakesEffectWhenRunReturns) {
    Systems* self = nullptr;
    Systems frame(world, "Frame");
    self = &frame;
    frame.Add<Emit<Hit>>();
    frame.Add<SelfDestruct>(self);
    frame.Add<RunOnly>("skipped");
    // The Hit emitted before the destruction must still be deleted, so a group destroyed in
    // mid-run has to finish its one-frame cleanup.
    frame.OneFrame<Hit>();
    frame.Init();
    frame.Run();
    EXPECT_TRUE(frame.IsDestroyed());
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(world.Count<Hit>(), 0u);
    frame.Run();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LogFixture, GroupOverADestroyedWorldStillRuns) {
    Systems frame(world, "Frame");
    frame.Add<RunOnly>("a");
    frame.OneFrame<Hit>();
    frame.Init();
    // With the world gone after Init, the run still has a Hit deletion to perform at its end,
    // which must cope with there being nothing to delete.
    world.Destroy();
    frame.Run();
    EXPECT_EQ(g_log, std::vector<std::string>{"run:a"});
}

}  // namespace
}  // namespace engine::ecs

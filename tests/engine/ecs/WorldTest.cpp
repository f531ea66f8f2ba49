/*
 * Checks entity handles, component storage, entity lifetime, world destruction and readable type
 * names. A handle combines a world, a slot index and a generation, and operations go through it to
 * the world's component pools, so many tests reuse slots or swap worlds to see that a stale or
 * foreign handle reaches nothing. Reads through such a handle report absence, removals do nothing,
 * and Get or Add throws std::logic_error. An entity dies when its last component is removed, which
 * is why several tests add a second component merely to keep it alive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/ecs/Ecs.h"

namespace engine::ecs {
namespace {

struct Position {
    float X = 0;
    float Y = 0;
};
// Owns heap memory through both members, so its values must be properly moved and destroyed when
// the pool changes.
struct Label {
    std::string Text;
    std::vector<int> Values;
};
// Has no default member initialisers, so the zeros the tests expect can come only from
// value-initialisation by the pool.
struct Raw {
    int A;
    double B;
};
// An empty type used as a tag: there is no data to compare, only presence and count.
struct Frozen {};

template <class T>
struct Wrapper {};
struct Outer {
    struct Inner {};
};

}  // namespace
}  // namespace engine::ecs

namespace game_side {
struct DelayTimer {};
template <class T>
struct TimerSystem {};
}  // namespace game_side

namespace engine::ecs {
namespace {

TEST(EntityTest, RecycledSlotLeavesTheOldHandleDead) {
    World world;
    Entity old = world.NewEntity();
    old.Get<Position>().X = 1;
    old.Destroy();
    Entity fresh = world.NewEntity();
    fresh.Get<Position>().X = 2;

    // The rest of the test means something only if the slot really was reused, hence the
    // assertion. The generation is then what separates the two handles.
    ASSERT_EQ(fresh.Index, old.Index);
    EXPECT_NE(fresh.Generation, old.Generation);
    EXPECT_FALSE(old.IsAlive());
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_FALSE(old.Has<Position>());
    EXPECT_EQ(old.TryGet<Position>(), nullptr);
    // Get would have to add the component when it is absent, which a dead entity cannot accept, so
    // it throws where TryGet returns null.
    EXPECT_THROW(old.Get<Position>(), std::logic_error);

    // The stale handle must not reach the slot's new occupant.
    old.Del<Position>();
    old.Destroy();
    world.Destroy(old);
    EXPECT_TRUE(fresh.IsAlive());
    EXPECT_EQ(fresh.Get<Position>().X, 2);
}

TEST(EntityTest, NullHandleIsDeadEverywhere) {
    World world;
    // Occupies a slot with a Position, so a null handle mistaken for a real one would have
    // something to find.
    world.NewEntity().Get<Position>();
    Entity null;
    EXPECT_FALSE(null.IsAlive());
    EXPECT_EQ(null.GetWorld(), nullptr);
    EXPECT_EQ(null.TryGet<Position>(), nullptr);
    EXPECT_FALSE(null.Has<Position>());
    EXPECT_THROW(null.Get<Position>(), std::logic_error);
    EXPECT_FALSE(world.IsAlive(null));
    EXPECT_EQ(world.TryGet<Position>(null), nullptr);
}

TEST(EntityTest, HandleOfAnotherWorldIsDeadToThisWorld) {
    World first;
    World second;
    Entity a = first.NewEntity();
    a.Get<Position>();
    second.NewEntity().Get<Position>();  // same index, same generation, other world

    EXPECT_EQ(a.GetWorld(), &first);
    EXPECT_FALSE(second.IsAlive(a));
    EXPECT_FALSE(second.Has<Position>(a));
    EXPECT_THROW(second.Get<Position>(a), std::logic_error);
    // A foreign handle is ignored by Destroy: neither its own entity nor the one in the same slot
    // here is affected.
    second.Destroy(a);
    EXPECT_TRUE(a.IsAlive());
    EXPECT_EQ(second.EntityCount(), 1u);
}

TEST(EntityTest, HandlesCompareAndHashByAllFields) {
    World first;
    World second;
    Entity a = first.NewEntity();
    Entity b = first.NewEntity();
    Entity other = second.NewEntity();
    Entity recycled = a;
    recycled.Generation += 1;

    // The handles differ from a in one part each: b in index, other in world, recycled in
    // generation. The last is the null handle. Both sets keep all five only if equality and
    // ordering look at every part.
    std::vector<Entity> handles = {a, b, other, recycled, Entity{}};
    std::unordered_set<Entity> hashed(handles.begin(), handles.end());
    std::set<Entity> ordered(handles.begin(), handles.end());
    EXPECT_EQ(hashed.size(), handles.size());
    EXPECT_EQ(ordered.size(), handles.size());
    EXPECT_EQ(a, Entity(a));
    EXPECT_NE(a, other);
    EXPECT_NE(a, recycled);
    EXPECT_LT(a, b);
}

TEST(ComponentTest, GetAddsOnceAndKeepsTheValue) {
    World world;
    Entity e = world.NewEntity();
    e.Get<Position>().X = 3;
    e.Get<Label>().Text = "spade";

    EXPECT_EQ(e.Get<Position>().X, 3);
    EXPECT_EQ(world.Get<Label>(e).Text, "spade");
    EXPECT_EQ(world.Count<Position>(), 1u);
    ASSERT_NE(e.TryGet<Label>(), nullptr);
    EXPECT_EQ(e.TryGet<Label>()->Text, "spade");
    // TryGet never adds, and it must also cope with a type that no entity in this world has used.
    EXPECT_EQ(e.TryGet<Frozen>(), nullptr);
}

// Get and Add on an entity that lacks the component, carries it, is dead or belongs to a destroyed world.
TEST(ComponentTest, AddRequiresTheComponentAbsentWhereGetKeepsIt) {
    enum class Start { Absent, Present, Dead, WorldGone };
    enum class Call { Get, WorldAdd, EntityAdd };
    struct Case {
        const char* Name;
        Start State;
        Call Verb;
        std::string Error;  // empty: the call succeeds
        // Compared only in the cases where the entity is still alive after the call.
        std::string TextAfter;
    };
    // The text can be fixed because each case starts a new world, whose first entity has index 0
    // and generation 1.
    const std::string present = "Add<Label> on entity 0 (generation 1), which already has Label";
    const Case cases[] = {
        {"Get adds a missing component", Start::Absent, Call::Get, "", ""},
        {"Get returns the component there", Start::Present, Call::Get, "", "kept"},
        {"Add adds a missing component", Start::Absent, Call::WorldAdd, "", ""},
        {"Entity::Add adds a missing component", Start::Absent, Call::EntityAdd, "", ""},
        {"Add refuses a component already there", Start::Present, Call::WorldAdd, present, "kept"},
        {"Entity::Add refuses a component already there", Start::Present, Call::EntityAdd, present, "kept"},
        {"Get on a dead entity", Start::Dead, Call::Get, "Get<Label> on a dead entity", ""},
        {"Add on a dead entity", Start::Dead, Call::WorldAdd, "Add<Label> on a dead entity", ""},
        {"Entity::Add on a dead entity", Start::Dead, Call::EntityAdd, "Add<Label> on a dead entity", ""},
        {"Entity::Add in a destroyed world", Start::WorldGone, Call::EntityAdd,
         "Add<Label> on an entity of a destroyed or missing world", ""},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        // Requested before any entity exists, so it is kept up to date by each later change and
        // not built from the finished state.
        auto& labelled = world.GetFilter<Inc<Position, Label>>();
        Entity e = world.NewEntity();
        e.Get<Position>();
        switch (c.State) {
            case Start::Present:
                e.Get<Label>().Text = "kept";
                break;
            case Start::Dead:
                e.Destroy();
                break;
            case Start::WorldGone:
                // The handle can then no longer find its world, which gives Entity::Add a
                // different message from that for a dead entity.
                world.Destroy();
                break;
            case Start::Absent:
                break;
        }
        // This is 1 for Present and 0 for Absent. Only an Absent case may raise it, so a refused
        // Add must leave the count at 1.
        const size_t countBefore = world.Count<Label>();

        std::string error;
        Label* result = nullptr;
        try {
            switch (c.Verb) {
                case Call::Get:
                    result = &world.Get<Label>(e);
                    break;
                case Call::WorldAdd:
                    result = &world.Add<Label>(e);
                    break;
                case Call::EntityAdd:
                    result = &e.Add<Label>();
                    break;
            }
        } catch (const std::logic_error& failure) {
            error = failure.what();
        }

        EXPECT_EQ(error, c.Error);
        // No component is left to inspect in these cases; the message was the whole check.
        if (c.State == Start::Dead || c.State == Start::WorldGone) {
            continue;
        }
        ASSERT_NE(e.TryGet<Label>(), nullptr);
        EXPECT_EQ(e.TryGet<Label>()->Text, c.TextAfter);
        // Stays null when Add was refused. Otherwise the returned reference must be the stored
        // component and not a copy.
        if (result) {
            EXPECT_EQ(result, e.TryGet<Label>());
        }
        EXPECT_EQ(world.Count<Label>(), c.State == Start::Absent ? countBefore + 1 : countBefore);
        // Whether Label was added now, was there before or was refused a second time, the entity
        // must be in the filter exactly once.
        EXPECT_EQ(labelled.First(), e);
        EXPECT_EQ(labelled.Count(), 1u);
    }
}

TEST(ComponentTest, AddWorksForTagsAndAfterRemoval) {
    World world;
    Entity e = world.NewEntity();
    e.Add<Frozen>();
    EXPECT_TRUE(e.Has<Frozen>());
    EXPECT_THROW(e.Add<Frozen>(), std::logic_error);
    e.Add<Raw>() = Raw{4, 2.5};
    // Frozen is still on the entity and keeps it alive. Without it this removal would destroy the
    // entity and the next Add would throw.
    e.Del<Raw>();
    Raw& again = world.Add<Raw>(e);  // value-initialised in reused storage
    EXPECT_EQ(again.A, 0);
    EXPECT_EQ(again.B, 0.0);
    EXPECT_EQ(world.Count<Raw>(), 1u);
}

TEST(ComponentTest, NewComponentIsValueInitialisedInReusedStorage) {
    World world;
    std::vector<Entity> entities;
    for (int i = 0; i < 8; ++i) {
        Entity e = world.NewEntity();
        e.Get<Raw>() = Raw{7, 7.5};
        // Keeps the entity alive while its Raw is removed and added again.
        e.Get<Position>();
        entities.push_back(e);
    }
    // All eight are removed before any is added back, so the new values land in storage that held
    // 7 and 7.5.
    for (Entity e : entities) {
        e.Del<Raw>();
    }
    for (Entity e : entities) {
        Raw& raw = e.Get<Raw>();
        EXPECT_EQ(raw.A, 0);
        EXPECT_EQ(raw.B, 0.0);
    }
}

TEST(ComponentTest, RemovalFreesTheValueAndKeepsTheOthers) {
    // Removing from the front, the middle and the back of the pool.
    for (size_t removed = 0; removed < 3; ++removed) {
        SCOPED_TRACE(removed);
        World world;
        std::vector<Entity> entities;
        for (int i = 0; i < 3; ++i) {
            Entity e = world.NewEntity();
            // Lets the entity survive the loss of its Label, so the same handle can be used for
            // the checks after the removal.
            e.Get<Position>();
            Label& label = e.Get<Label>();
            // The contents identify their owner: entity 1 gets 64 times the letter b and a hundred
            // ones, so a value that ended up with the wrong entity is noticed.
            label.Text = std::string(64, char('a' + i));
            label.Values.assign(100, i);
            entities.push_back(e);
        }
        entities[removed].Del<Label>();
        EXPECT_FALSE(entities[removed].Has<Label>());
        // Get adds a new Label here, and nothing of the removed one may show through in it.
        EXPECT_TRUE(entities[removed].Get<Label>().Text.empty());
        EXPECT_TRUE(entities[removed].Get<Label>().Values.empty());
        for (size_t i = 0; i < 3; ++i) {
            if (i != removed) {
                EXPECT_EQ(entities[i].Get<Label>().Text, std::string(64, char('a' + i)));
                EXPECT_EQ(entities[i].Get<Label>().Values, std::vector<int>(100, int(i)));
            }
        }
    }
}

TEST(ComponentTest, TagsAreAddedCountedAndRemoved) {
    World world;
    Entity a = world.NewEntity();
    Entity b = world.NewEntity();
    // Position keeps a alive after its tag is removed, so the later Has check concerns a live
    // entity.
    a.Get<Position>();
    a.Get<Frozen>();
    b.Get<Frozen>();
    EXPECT_EQ(world.Count<Frozen>(), 2u);
    EXPECT_TRUE(a.Has<Frozen>());
    a.Del<Frozen>();
    EXPECT_FALSE(a.Has<Frozen>());
    EXPECT_TRUE(b.Has<Frozen>());
    EXPECT_EQ(world.Count<Frozen>(), 1u);
}

TEST(LifetimeTest, EntityWithoutComponentsStaysAlive) {
    World world;
    Entity e = world.NewEntity();
    e.Del<Position>();  // nothing to remove: not a "last component"
    EXPECT_TRUE(e.IsAlive());
    EXPECT_EQ(world.EntityCount(), 1u);
    std::vector<Entity> alive;
    world.GetAliveEntities(alive);
    EXPECT_EQ(alive, std::vector<Entity>{e});
}

TEST(LifetimeTest, RemovingTheLastComponentDestroysTheEntity) {
    World world;
    Entity e = world.NewEntity();
    e.Get<Position>();
    e.Get<Frozen>();
    e.Del<Position>();
    EXPECT_TRUE(e.IsAlive());
    // Removing a component the entity lacks has no effect, even when just one other component is
    // left.
    e.Del<Label>();
    EXPECT_TRUE(e.IsAlive());
    e.Del<Frozen>();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(world.EntityCount(), 0u);
}

TEST(LifetimeTest, DestroyRemovesEveryComponent) {
    World world;
    Entity e = world.NewEntity();
    e.Get<Position>();
    e.Get<Label>().Text = "x";
    e.Get<Frozen>();
    Entity keep = world.NewEntity();
    // Shares the Label pool with the destroyed entity, so its value must survive the removal
    // beside it.
    keep.Get<Label>().Text = "keep";
    e.Destroy();
    EXPECT_EQ(world.Count<Position>(), 0u);
    EXPECT_EQ(world.Count<Label>(), 1u);
    EXPECT_EQ(world.Count<Frozen>(), 0u);
    EXPECT_EQ(keep.Get<Label>().Text, "keep");
    // Takes over the freed slot, and must not inherit any record of the components the former
    // occupant had.
    Entity reused = world.NewEntity();
    EXPECT_TRUE(world.ComponentNames(reused).empty());
}

TEST(LifetimeTest, AliveEntitiesAreListedInIndexOrder) {
    World world;
    std::vector<Entity> made;
    for (int i = 0; i < 4; ++i) {
        made.push_back(world.NewEntity());
    }
    // Slot 1 is freed before slot 3, so reuse takes 3 first and then 1.
    made[1].Destroy();
    made[3].Destroy();
    Entity first = world.NewEntity();
    Entity second = world.NewEntity();
    EXPECT_EQ(first.Index, 3u);  // the most recently freed slot is reused first
    EXPECT_EQ(second.Index, 1u);
    std::vector<Entity> alive = {Entity{}};  // replaced, not appended to
    world.GetAliveEntities(alive);
    // Sorted by slot and not by creation: indices 0 to 3 belong to made[0], second, made[2] and
    // first.
    EXPECT_EQ(alive, (std::vector<Entity>{made[0], second, made[2], first}));
    EXPECT_EQ(world.EntityCount(), 4u);
}

TEST(WorldTest, DestroyedWorldReadsDeadThroughEveryHandle) {
    auto world = std::make_unique<World>();
    Entity e = world->NewEntity();
    e.Get<Position>();
    Filter<Inc<Position>>& filter = world->GetFilter<Inc<Position>>();
    // A separate filter object, still read after the World object itself is gone.
    Filter<Inc<Position>> copy = filter;
    // Saved now because the world can no longer be asked for it after the reset.
    uint32_t id = world->Id();

    world->Destroy();
    EXPECT_TRUE(world->IsDestroyed());
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(e.GetWorld(), nullptr);
    EXPECT_EQ(World::Find(id), nullptr);
    EXPECT_THROW(e.Get<Position>(), std::logic_error);
    EXPECT_EQ(world->EntityCount(), 0u);
    EXPECT_EQ(world->Count<Position>(), 0u);
    EXPECT_EQ(copy.Count(), 0u);
    EXPECT_EQ(copy.First(), Entity{});
    EXPECT_TRUE(copy.begin() == copy.end());
    EXPECT_THROW(world->NewEntity(), std::logic_error);
    // Label was not used in a filter before, so this asks the destroyed world for a new one.
    EXPECT_THROW((world->GetFilter<Inc<Label>>()), std::logic_error);
    world->Destroy();  // idempotent

    // The new world may occupy the same memory, and its first entity repeats the index and
    // generation held by e. Only the different world id keeps the old handle and filter dead.
    world.reset();
    World next;
    EXPECT_NE(next.Id(), id);
    next.NewEntity().Get<Position>();
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(copy.Count(), 0u);
}

TEST(WorldTest, DestructorDestroysTheWorld) {
    // Declared outside the block so that the handle outlives the world it refers to.
    Entity e;
    {
        World world;
        e = world.NewEntity();
        e.Get<Label>().Text = std::string(100, 'x');
    }
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(e.GetWorld(), nullptr);
}

TEST(WorldTest, ComponentNamesFollowPoolCreationOrder) {
    World world;
    world.NewEntity().Get<Position>();  // Position's pool first
    Entity e = world.NewEntity();
    e.Get<Wrapper<Position>>();
    e.Get<Frozen>();
    // Added last to this entity but listed first, since the order follows the pools and Position's
    // pool was created by the entity above.
    e.Get<Position>();
    EXPECT_EQ(world.ComponentNames(e), (std::vector<std::string>{"Position", "Wrapper<Position>", "Frozen"}));
    e.Destroy();
    // A dead handle gives an empty list and not an exception.
    EXPECT_TRUE(world.ComponentNames(e).empty());
}

TEST(TypeNameTest, NamesLoseNamespacesAndEnclosingScopes) {
    // A type local to a function has that function as its enclosing scope, which must be stripped
    // as well.
    struct LocalThing {};
    struct Case {
        std::string Actual;
        std::string Expected;
    };
    // Qualifiers have to go at every level: the template's own, its arguments' and those nested
    // deeper, as in the row with TimerSystem<Outer::Inner> inside Wrapper.
    const Case cases[] = {
        {ReadableTypeName<int>(), "int"},
        {ReadableTypeName<Position>(), "Position"},
        {ReadableTypeName<Wrapper<Position>>(), "Wrapper<Position>"},
        {ReadableTypeName<Outer::Inner>(), "Inner"},
        {ReadableTypeName<game_side::TimerSystem<game_side::DelayTimer>>(), "TimerSystem<DelayTimer>"},
        {ReadableTypeName<Wrapper<game_side::TimerSystem<Outer::Inner>>>(), "Wrapper<TimerSystem<Inner>>"},
        {ReadableTypeName<LocalThing>(), "LocalThing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.Actual, c.Expected);
    }
}

}  // namespace
}  // namespace engine::ecs

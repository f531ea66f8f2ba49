/*
 * Checks which entities a filter lists, and in what order, while components and entities change
 * outside and inside loops over it. The table tests build a small world, apply one change and
 * compare the visited labels and the final order with lists worked out by hand; the churn test
 * compares filters with a plain scan after random changes. The rule behind the expected lists is
 * that a loop walks the members it started with, skips those that no longer match when reached,
 * and leaves out entities that joined later. In the filter itself a removal moves the last member
 * into the gap, and a join goes to the back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ecs/Ecs.h"

namespace engine::ecs {
namespace {

struct A {
    int Value = 0;
};
struct B {};
struct C {
    std::string Text;
};
struct D {};
struct X {};
// Keeps an entity alive when its other components go. An entity that loses its last component is
// destroyed, so without this a case that removes A and adds it again would work on a dead handle.
struct Keep {};

// Five members e0..e4 (A + Keep) of Filter<Inc<A>, Exc<X>> and one outsider "o" (Keep only). Loops record
// the labels they visit.
struct LoopWorld {
    // The filter already exists when the entities are made, so they join it one by one as they get
    // A, and its order starts as 0 1 2 3 4.
    LoopWorld() {
        for (int i = 0; i < 5; ++i) {
            Entity e = Sandbox.NewEntity();
            e.Get<A>();
            e.Get<Keep>();
            Labels[e] = std::to_string(i);
            Members.push_back(e);
        }
        Outsider = Sandbox.NewEntity();
        Outsider.Get<Keep>();
        Labels[Outsider] = "o";
    }

    std::string LabelOf(Entity e) const {
        auto it = Labels.find(e);
        return it == Labels.end() ? "?" + std::to_string(e.Index) : it->second;
    }
    std::vector<std::string> Order(const FilterBase& f) const {
        std::vector<std::string> out;
        for (Entity e : f) {
            out.push_back(LabelOf(e));
        }
        return out;
    }
    // The new entity has no Keep, so clearing A destroys it. It gets a label but does not enter
    // Members, whose indices the cases rely on.
    Entity NewMember(const std::string& label) {
        Entity e = Sandbox.NewEntity();
        e.Get<A>();
        Labels[e] = label;
        return e;
    }
    // A nested loop over the watched filter, of the same kind as the outer loop.
    void InnerLoop(const Filter<Inc<A>, Exc<X>>& f) {
        if (UseRows) {
            for (auto row : f.Each()) {
                Visits.push_back("in:" + LabelOf(row));
            }
        } else {
            for (Entity e : f) {
                Visits.push_back("in:" + LabelOf(e));
            }
        }
    }

    World Sandbox;
    // Initialised from Sandbox, so it must be declared after it. The reference points at the
    // filter the world holds and is not to be used once the world is destroyed.
    Filter<Inc<A>, Exc<X>>& Watched = Sandbox.GetFilter<Inc<A>, Exc<X>>();
    std::vector<Entity> Members;
    Entity Outsider;
    std::map<Entity, std::string> Labels;
    std::vector<std::string> Visits;
    // Loops over rows (Each) rather than over entity handles.
    bool UseRows = false;
};

// Deriving from LoopWorld gives each test a fresh world and lets its body name Members, Watched
// and the rest directly.
class LoopFixture : public ::testing::Test, public LoopWorld {};

// The mutation runs once, when the outer loop reaches e1.
struct MutationCase {
    const char* Name;
    std::function<void(LoopWorld&, Entity current)> Mutate;
    std::vector<std::string> Visits;
    std::vector<std::string> OrderAfter;
};

// Removing e1 while it is visited shows both halves of the rule: the loop still visits 0 1 2 3 4,
// and afterwards e4 has filled the gap, giving 0 4 2 3.
TEST(LoopMutationTest, VisitsFollowTheIterationRule) {
    const std::vector<MutationCase> cases = {
        {"remove included from current",
         [](LoopWorld&, Entity cur) { cur.Del<A>(); },
         {"0", "1", "2", "3", "4"},
         {"0", "4", "2", "3"}},
        {"remove included from later",
         [](LoopWorld& w, Entity) { w.Members[3].Del<A>(); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"remove included from earlier",
         [](LoopWorld& w, Entity) { w.Members[0].Del<A>(); },
         {"0", "1", "2", "3", "4"},
         {"4", "1", "2", "3"}},
        {"remove included from every member",
         [](LoopWorld& w, Entity) {
             // Walks the plain vector of handles, not a filter, so the one filter loop running
             // during these removals is the outer one.
             for (Entity e : w.Members) {
                 e.Del<A>();
             }
         },
         {"0", "1"},
         {}},
        {"add excluded to current",
         [](LoopWorld&, Entity cur) { cur.Get<X>(); },
         {"0", "1", "2", "3", "4"},
         {"0", "4", "2", "3"}},
        {"add excluded to later",
         [](LoopWorld& w, Entity) { w.Members[3].Get<X>(); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"add included to an outside entity",
         [](LoopWorld& w, Entity) { w.Outsider.Get<A>(); },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4", "o"}},
        {"destroy current",
         [](LoopWorld&, Entity cur) { cur.Destroy(); },
         {"0", "1", "2", "3", "4"},
         {"0", "4", "2", "3"}},
        {"destroy later",
         [](LoopWorld& w, Entity) { w.Members[3].Destroy(); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"create a new matching entity",
         [](LoopWorld& w, Entity) { w.NewMember("n"); },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4", "n"}},
        {"destroy later and reuse its slot for a new member",
         [](LoopWorld& w, Entity) {
             w.Members[3].Destroy();
             // The new entity takes e3's slot index and matches the filter, yet the outer loop
             // must not visit it. Comparing indices alone would mistake it for e3; the generation
             // tells the two apart.
             EXPECT_EQ(w.NewMember("n").Index, w.Members[3].Index);
         },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4", "n"}},
        {"remove and re-add included on later",
         [](LoopWorld& w, Entity) {
             // Removal lets e4 fill the gap (0 1 2 4) and adding A again puts e3 at the back (0 1
             // 2 4 3). The running loop still visits e3 at its old place, since it matches again
             // when reached.
             w.Members[3].Del<A>();
             w.Members[3].Get<A>();
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "4", "3"}},
        {"nested loop over the same filter",
         [](LoopWorld& w, Entity) { w.InnerLoop(w.Watched); },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"nested loop over the same filter after a removal",
         [](LoopWorld& w, Entity) {
             // Removing e2 moves e4 into its place, so the nested loop, which starts now, walks 0
             // 1 4 3. The outer loop is not disturbed by this and goes on with 3 and 4 in its old
             // order.
             w.Members[2].Del<A>();
             w.InnerLoop(w.Watched);
         },
         {"0", "1", "in:0", "in:1", "in:4", "in:3", "3", "4"},
         {"0", "1", "4", "3"}},
        {"nested loop sees an entity that joined before it began",
         [](LoopWorld& w, Entity) {
             w.NewMember("n");
             w.InnerLoop(w.Watched);
         },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "in:n", "2", "3", "4"},
         {"0", "1", "2", "3", "4", "n"}},
        {"nested loop over another filter that removes included",
         [](LoopWorld& w, Entity) {
             // The filter on Keep holds the outsider too and loses nobody when A goes, so the
             // nested loop runs through all six while the watched filter empties. The outer loop
             // then finds no match after e1.
             for (Entity e : w.Sandbox.GetFilter<Inc<Keep>>()) {
                 w.Visits.push_back("in:" + w.LabelOf(e));
                 e.Del<A>();
             }
         },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "in:o"},
         {}},
        {"clear the included type", [](LoopWorld& w, Entity) { w.Sandbox.DelAll<A>(); }, {"0", "1"}, {}},
        {"clear the included type and re-add it on later",
         [](LoopWorld& w, Entity) {
             w.Sandbox.DelAll<A>();
             // Just e3 has A again when the outer loop moves on, so e2 and e4 are skipped and e3
             // is visited.
             w.Members[3].Get<A>();
         },
         {"0", "1", "3"},
         {"3"}},
        {"create a member, then clear the included type",
         [](LoopWorld& w, Entity) {
             w.NewMember("n");
             w.Sandbox.DelAll<A>();
         },
         {"0", "1"},
         {}},
        {"clear the excluded type on later",
         [](LoopWorld& w, Entity) {
             // Adding X takes e3 out, and clearing X brings it back at the end: 0 1 2 4 3. The
             // outer loop reaches it after both steps and visits it in its old place.
             w.Members[3].Get<X>();
             w.Sandbox.DelAll<X>();
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "4", "3"}},
        {"clear the excluded type on an outside entity",
         [](LoopWorld& w, Entity) {
             // X goes on before A, so the outsider first matches when X is cleared. It is then a
             // newcomer, listed at the back and not visited by the running loop.
             w.Outsider.Get<X>();
             w.Outsider.Get<A>();
             w.Sandbox.DelAll<X>();
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4", "o"}},
        {"nested loop after clearing the included type",
         [](LoopWorld& w, Entity) {
             w.Sandbox.DelAll<A>();
             w.Members[2].Get<A>();
             w.InnerLoop(w.Watched);
         },
         {"0", "1", "in:2", "2"},
         {"2"}},
        {"nested loop after clearing the excluded type",
         [](LoopWorld& w, Entity) {
             // Taking e0 out puts e4 in its place: 4 1 2 3. X is then held by e0 and the outsider,
             // in that order, and clearing works from the back, so "o" joins before e0 and the
             // list ends as 4 1 2 3 o 0. The nested loop sees this list; the outer one goes on
             // with 2 3 4.
             w.Members[0].Get<X>();
             w.Outsider.Get<X>();
             w.Outsider.Get<A>();
             w.Sandbox.DelAll<X>();
             w.InnerLoop(w.Watched);
         },
         {"0", "1", "in:4", "in:1", "in:2", "in:3", "in:o", "in:0", "2", "3", "4"},
         {"4", "1", "2", "3", "o", "0"}},
        {"clear the included type from a nested loop over another filter",
         [](LoopWorld& w, Entity) {
             for (Entity e : w.Sandbox.GetFilter<Inc<Keep>>()) {
                 w.Visits.push_back("in:" + w.LabelOf(e));
                 // The first pass empties the type and the later ones find nothing to clear, which
                 // must neither fail nor disturb the nested loop.
                 w.Sandbox.DelAll<A>();
             }
         },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "in:o"},
         {}},
    };

    // Both kinds of loop follow the rule: over entity handles and over rows.
    for (bool useRows : {false, true}) {
        for (const MutationCase& c : cases) {
            SCOPED_TRACE(std::string(c.Name) + (useRows ? " (rows)" : ""));
            // Each case gets a new world for each kind of loop, because the mutations destroy
            // entities and reorder the filter.
            LoopWorld w;
            w.UseRows = useRows;
            bool mutated = false;
            auto visit = [&](Entity e) {
                w.Visits.push_back(w.LabelOf(e));
                // The flag keeps the change to a single run even if a faulty loop came to e1
                // twice; the failure then shows as one extra label.
                if (e == w.Members[1] && !mutated) {
                    mutated = true;
                    c.Mutate(w, e);
                }
            };
            if (useRows) {
                for (auto row : w.Watched.Each()) {
                    // A row converts to its entity's handle, so both kinds of loop share one body.
                    visit(row);
                }
            } else {
                for (Entity e : w.Watched) {
                    visit(e);
                }
            }
            EXPECT_EQ(w.Visits, c.Visits);
            EXPECT_EQ(w.Order(w.Watched), c.OrderAfter);
            EXPECT_EQ(w.Watched.Count(), c.OrderAfter.size());
        }
    }
}

TEST_F(LoopFixture, CountsAndFirstAreCurrentDuringALoop) {
    for (Entity e : Watched) {
        if (e == Members[0]) {
            // Starting from 0 1 2 3 4, losing e0 gives 4 1 2 3, excluding e3 gives 4 1 2, and the
            // new member makes it 4 1 2 n. Count and First must reflect this at once, though the
            // loop itself still follows its old order.
            Members[0].Del<A>();
            Members[3].Get<X>();
            NewMember("n");
            EXPECT_EQ(Watched.Count(), 4u);
            // What a loop starting now would visit first: e4 took e0's place.
            EXPECT_EQ(LabelOf(Watched.First()), "4");
        }
    }
    EXPECT_EQ(Order(Watched), (std::vector<std::string>{"4", "1", "2", "n"}));
    EXPECT_EQ(LabelOf(Watched.First()), "4");
}

TEST_F(LoopFixture, LeavingALoopEarlyAppliesQueuedChanges) {
    for (Entity e : Watched) {
        // Runs on e0 and again on e1; the second removal finds no A and changes nothing.
        Members[4].Del<A>();
        if (e == Members[1]) {
            break;
        }
    }
    EXPECT_EQ(Order(Watched), (std::vector<std::string>{"0", "1", "2", "3"}));
    // Leaving by an exception must end the loop just as break does. The destroyed e0 is replaced
    // by the last member, e3, so 0 1 2 3 becomes 3 1 2.
    try {
        for (Entity e : Watched) {
            e.Destroy();
            throw std::runtime_error("system failed");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Order(Watched), (std::vector<std::string>{"3", "1", "2"}));
    EXPECT_NO_THROW(Sandbox.Destroy());  // no loop holds the filter any more
}

// What row.Get<A>() gives on e1 after the loop body changed the world; A.Value of member i is 10 * i.
struct RowReadCase {
    const char* Name;
    std::function<void(LoopWorld&, Entity current)> Mutate;
    int Expected;  // -1: the read throws std::logic_error
};

// A row must find its component afresh, or notice that it moved, whenever the body has changed the
// world. The cases move values within the pool, make the pool grow, remove the component and
// destroy the entity; a row that held on to an old address would read the wrong value.
TEST(RowTest, ReadsFollowTheBodysChanges) {
    const std::vector<RowReadCase> cases = {
        {"nothing changed", [](LoopWorld&, Entity) {}, 10},
        {"another member lost A, so the last value moved",
         [](LoopWorld& w, Entity) { w.Members[0].Del<A>(); }, 10},
        {"A added to many entities, so the pool grew",
         [](LoopWorld& w, Entity) {
             // These entities have A but not Keep, so they enlarge the pool without joining the
             // filter being looped over. Their value of -1 would show up if the row read from the
             // wrong place.
             for (int i = 0; i < 1000; ++i) {
                 w.Sandbox.NewEntity().Get<A>().Value = -1;
             }
         },
         10},
        {"another entity destroyed", [](LoopWorld& w, Entity) { w.Members[3].Destroy(); }, 10},
        {"the current entity lost A: read adds it again", [](LoopWorld&, Entity cur) { cur.Del<A>(); }, 0},
        {"A cleared from every entity: read adds it again",
         [](LoopWorld& w, Entity) { w.Sandbox.DelAll<A>(); }, 0},
        {"the current entity destroyed", [](LoopWorld&, Entity cur) { cur.Destroy(); }, -1},
        {"the current entity destroyed and its slot reused with A",
         [](LoopWorld& w, Entity cur) {
             cur.Destroy();
             Entity fresh = w.Sandbox.NewEntity();
             // The case depends on the slot being reused at once. The row still belongs to the old
             // generation, so its read must throw and not return the 99 of the new entity.
             ASSERT_EQ(fresh.Index, cur.Index);
             fresh.Get<A>().Value = 99;
         },
         -1},
    };

    for (const RowReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopWorld w;
        for (int i = 0; i < 5; ++i) {
            w.Members[size_t(i)].Get<A>().Value = 10 * i;
        }
        // Made after the entities, and the outsider is not in it because it lacks A.
        auto& members = w.Sandbox.GetFilter<Inc<A, Keep>>();
        for (auto row : members.Each()) {
            // Compares addresses, not values: a copy inside the row would pass a value check, but
            // writes through it would be lost.
            EXPECT_EQ(&row.Get<A>(), row.Handle().TryGet<A>());
            EXPECT_EQ(&row.Get<Keep>(), row.Handle().TryGet<Keep>());
            if (row.Handle() != w.Members[1]) {
                continue;
            }
            c.Mutate(w, row);
            if (c.Expected < 0) {
                EXPECT_THROW(row.Get<A>(), std::logic_error);
            } else {
                // Where A was removed, this read adds a new one with the default value 0. The
                // address check after it makes sure that the row refers to the stored component
                // and not to a temporary.
                EXPECT_EQ(row.Get<A>().Value, c.Expected);
                EXPECT_EQ(&row.Get<A>(), w.Members[1].TryGet<A>());
            }
        }
    }
}

// The same rules as for loops over handles, now for rows: break and exceptions both let go of the
// filter, and the world refuses to be destroyed while a row loop runs.
TEST_F(LoopFixture, RowsReleaseTheFilterWhenTheLoopEnds) {
    for (auto row : Watched.Each()) {
        Members[4].Del<A>();
        if (row.Handle() == Members[1]) {
            break;
        }
    }
    EXPECT_EQ(Order(Watched), (std::vector<std::string>{"0", "1", "2", "3"}));
    try {
        for (auto row : Watched.Each()) {
            row.Handle().Destroy();
            throw std::runtime_error("system failed");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Order(Watched), (std::vector<std::string>{"3", "1", "2"}));
    for (auto row : Watched.Each()) {
        (void)row;
        EXPECT_THROW(Sandbox.Destroy(), std::logic_error);
    }
    // Watched is a reference into the world and cannot be used after Destroy, so the copy is what
    // gets looped over. It must visit nothing, and so must a filter that never came from a world.
    Filter<Inc<A>, Exc<X>> copy = Watched;  // the world's own handle goes with the world
    EXPECT_NO_THROW(Sandbox.Destroy());
    size_t visited = 0;
    for (auto row : copy.Each()) {
        (void)row;
        ++visited;
    }
    EXPECT_EQ(visited, 0u);
    Filter<Inc<A>> unfilled;
    for (auto row : unfilled.Each()) {
        (void)row;
        ++visited;
    }
    EXPECT_EQ(visited, 0u);
}

TEST_F(LoopFixture, WorldCannotBeDestroyedDuringALoop) {
    size_t visited = 0;
    for (Entity e : Watched) {
        (void)e;
        ++visited;
        // The refused call must leave the world whole: the loop goes on and still visits all five
        // members.
        EXPECT_THROW(Sandbox.Destroy(), std::logic_error);
    }
    EXPECT_EQ(visited, 5u);
    EXPECT_FALSE(Sandbox.IsDestroyed());
}

// B is added in the order 3, 0, 2, but a filter created afterwards is filled by entity index and
// lists 0 2 3. A filter that existed before would have kept the order of joining.
TEST_F(LoopFixture, FilterMadeLaterListsEntitiesInIndexOrder) {
    Members[3].Get<B>();
    Members[0].Get<B>();
    Members[2].Get<B>();
    EXPECT_EQ(Order(Sandbox.GetFilter<Inc<B>>()), (std::vector<std::string>{"0", "2", "3"}));
    EXPECT_EQ(Order(Sandbox.GetFilter<Inc<A, B>>()), (std::vector<std::string>{"0", "2", "3"}));
}

TEST_F(LoopFixture, SameShapeSharesMembersAndHandles) {
    // Asking again for the same shape returns the same object. Swapping the included types gives
    // another C++ type, so for that pair the test compares members and order, not addresses.
    EXPECT_EQ((&Sandbox.GetFilter<Inc<A>, Exc<X>>()), &Watched);
    auto& ab = Sandbox.GetFilter<Inc<A, B>>();
    auto& ba = Sandbox.GetFilter<Inc<B, A>>();
    Members[1].Get<B>();
    Members[4].Get<B>();
    EXPECT_EQ(Order(ab), Order(ba));
    EXPECT_EQ(ab.Count(), 2u);
    EXPECT_FALSE(ab.Empty());
    EXPECT_TRUE(Sandbox.GetFilter<Inc<X>>().Empty());
    // First on an empty filter gives the default handle, so callers can test for it without asking
    // Empty first.
    EXPECT_EQ(Sandbox.GetFilter<Inc<X>>().First(), Entity{});
}

// DelAll<A> against filters that include A, exclude A or do not name it. The filters exist before the
// entities, so their orders are the orders entities joined them.
struct ClearCase {
    const char* Name;
    // "label:types" adds the types (letters of "ABCK", K = Keep) to the entity, made on its first step.
    std::vector<std::string> Steps;
    // Keyed by filter name: the letters before the minus are included, those after it excluded, so
    // "BC-A" needs B and C and must not have A.
    std::map<std::string, std::vector<std::string>> OrdersAfter;
    std::vector<std::string> Destroyed;
};

TEST(ClearTypeTest, FiltersAndEntitiesAfterClearingAType) {
    // In the second case the pool of A holds e0, e2, e3, e4, and "B-A" holds just e1, because "AB"
    // adds A before B and so e0 never joined. Clearing from the back handles e4, e3, e2, e0: e3
    // has nothing else and is destroyed, the others join, giving e1 e4 e2 e0. In the third case
    // "K-A" holds e3 when e2 joins behind it, so the order is e3 e2 although e2 was made first.
    const std::vector<ClearCase> cases = {
        {"event-only entities are destroyed",
         {"e0:A", "e1:A", "e2:A"},
         {{"A", {}}, {"AB", {}}, {"B-A", {}}, {"BC-A", {}}, {"B", {}}, {"K-A", {}}},
         {"e0", "e1", "e2"}},
        {"entities with other components stay and join the excluding filters from the pool's back",
         {"e0:AB", "e1:B", "e2:ABC", "e3:A", "e4:ABC", "e5:K"},
         {{"A", {}},
          {"AB", {}},
          {"B-A", {"e1", "e4", "e2", "e0"}},
          {"BC-A", {"e4", "e2"}},
          {"B", {"e0", "e1", "e2", "e4"}},
          {"K-A", {"e5"}}},
         {"e3"}},
        {"joins follow the pool from its back, not the entities' order",
         {"e0:B", "e1:B", "e0:A", "e1:A", "e2:A", "e2:K", "e3:K"},
         {{"A", {}},
          {"AB", {}},
          {"B-A", {"e1", "e0"}},
          {"BC-A", {}},
          {"B", {"e0", "e1"}},
          {"K-A", {"e3", "e2"}}},
         {}},
        {"a pool emptied by single removals earlier",
         {"e0:AB", "e0:-A", "e1:B"},
         {{"A", {}}, {"AB", {}}, {"B-A", {"e0", "e1"}}, {"BC-A", {}}, {"B", {"e0", "e1"}}, {"K-A", {}}},
         {}},
        {"no entity carries the type",
         {"e0:B", "e1:BC", "e2:K"},
         {{"A", {}},
          {"AB", {}},
          {"B-A", {"e0", "e1"}},
          {"BC-A", {"e1"}},
          {"B", {"e0", "e1"}},
          {"K-A", {"e2"}}},
         {}},
    };

    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.Name);
        World world;
        std::map<std::string, const FilterBase*> filters = {
            {"A", &world.GetFilter<Inc<A>>()},           {"AB", &world.GetFilter<Inc<A, B>>()},
            {"B-A", &world.GetFilter<Inc<B>, Exc<A>>()}, {"BC-A", &world.GetFilter<Inc<B, C>, Exc<A>>()},
            {"B", &world.GetFilter<Inc<B>>()},           {"K-A", &world.GetFilter<Inc<Keep>, Exc<A>>()},
        };
        std::map<std::string, Entity> entities;
        std::map<Entity, std::string> labels;
        for (const std::string& step : c.Steps) {
            std::string label = step.substr(0, step.find(':'));
            std::string types = step.substr(step.find(':') + 1);
            // The handle is filled in when emplace reports a new label; a later step with the same
            // label works on the same entity.
            auto [it, made] = entities.emplace(label, Entity{});
            if (made) {
                it->second = world.NewEntity();
                labels[it->second] = label;
            }
            Entity e = it->second;
            // Must be caught before the letters are walked, where '-' would fall into the default
            // branch and add Keep.
            if (types == "-A") {
                e.Del<A>();
                continue;
            }
            for (char type : types) {
                switch (type) {
                    case 'A':
                        e.Get<A>().Value = 7;
                        break;
                    case 'B':
                        e.Get<B>();
                        break;
                    case 'C':
                        // The label is stored as text so that the check further down can tell
                        // whether clearing A left other components with their own entity.
                        e.Get<C>().Text = label;
                        break;
                    default:
                        e.Get<Keep>();
                        break;
                }
            }
        }

        world.DelAll<A>();

        EXPECT_EQ(world.Count<A>(), 0u);
        for (const auto& [name, filter] : filters) {
            std::vector<std::string> order;
            for (Entity e : *filter) {
                order.push_back(labels[e]);
            }
            EXPECT_EQ(order, c.OrdersAfter.at(name)) << "filter " << name;
            EXPECT_EQ(filter->Count(), order.size()) << "filter " << name;
        }
        std::vector<Entity> freed;
        for (const auto& [label, e] : entities) {
            bool destroyed = std::find(c.Destroyed.begin(), c.Destroyed.end(), label) != c.Destroyed.end();
            EXPECT_EQ(e.IsAlive(), !destroyed) << label;
            EXPECT_FALSE(e.Has<A>()) << label;
            if (destroyed) {
                freed.push_back(e);
            } else if (e.Has<C>()) {
                EXPECT_EQ(e.Get<C>().Text, label);
            }
        }
        EXPECT_EQ(world.EntityCount(), entities.size() - c.Destroyed.size());
        // Freed slots come back newest first, each with a new generation; the old handles stay dead.
        for (size_t i = 0; i < freed.size(); ++i) {
            Entity reused = world.NewEntity();
            // Searches by slot, so this part checks reuse and generation and does not depend on
            // the order in which slots return. The next test compares that order.
            auto old =
                std::find_if(freed.begin(), freed.end(), [&](Entity e) { return e.Index == reused.Index; });
            ASSERT_NE(old, freed.end()) << "a new entity took a slot that was not freed";
            EXPECT_EQ(reused.Generation, old->Generation + 1);
            EXPECT_FALSE(old->IsAlive());
            EXPECT_TRUE(world.ComponentNames(reused).empty());
        }
    }
}

// Clearing a type from a pool follows the same order as removing it entity by entity from the pool's back:
// the order of freed slots is the order single removals would give.
TEST(ClearTypeTest, FreedSlotsComeBackInTheOrderOfSingleRemovals) {
    auto build = [](World& world) {
        std::vector<Entity> made;
        for (int i = 0; i < 6; ++i) {
            made.push_back(world.NewEntity());
        }
        // The order differs from the index order on purpose: a clear that went by index would free
        // the slots in another sequence. Entities 2 and 4 never get A and stay alive, so their
        // slots must not come back.
        for (int i : {3, 0, 5, 1}) {
            made[size_t(i)].Get<A>();
        }
        return made;
    };
    World cleared;
    World single;
    std::vector<Entity> inCleared = build(cleared);
    std::vector<Entity> inSingle = build(single);
    cleared.DelAll<A>();
    // The reverse of the order in which A was added, which is the pool read from its back.
    for (int i : {1, 5, 0, 3}) {
        single.Del<A>(inSingle[size_t(i)]);
    }
    // Four slots were freed in each world, so four new entities use them all up.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Entity a = cleared.NewEntity();
        Entity b = single.NewEntity();
        EXPECT_EQ(a.Index, b.Index);
        EXPECT_EQ(a.Generation, b.Generation);
    }
}

// Shapes 1..3 includes with and without an exclude against a brute-force scan, under random churn that
// also mutates inside loops. A fixed-seed generator of our own keeps the sequence the same everywhere.
class ChurnRun {
public:
    explicit ChurnRun(uint64_t seed) : _state(seed) {
        Track<Inc<A>>([](Entity e) { return e.Has<A>(); });
        Track<Inc<A>, Exc<D>>([](Entity e) { return e.Has<A>() && !e.Has<D>(); });
        Track<Inc<A, B>>([](Entity e) { return e.Has<A>() && e.Has<B>(); });
        Track<Inc<B, A>>([](Entity e) { return e.Has<A>() && e.Has<B>(); });
        Track<Inc<A, B>, Exc<C>>([](Entity e) { return e.Has<A>() && e.Has<B>() && !e.Has<C>(); });
        Track<Inc<A, B, C>>([](Entity e) { return e.Has<A>() && e.Has<B>() && e.Has<C>(); });
        Track<Inc<C, B, A>, Exc<D>>(
            [](Entity e) { return e.Has<A>() && e.Has<B>() && e.Has<C>() && !e.Has<D>(); });
    }

    // Runs the churn and returns every loop's visit order, for comparing identical runs.
    std::vector<std::vector<Entity>> Run(int steps) {
        std::vector<std::vector<Entity>> loops;
        for (int step = 0; step < steps; ++step) {
            // About one step in ten loops over a random filter and changes the world from inside;
            // the others make a single change with no loop running.
            if (Next(10) == 0) {
                loops.push_back(LoopWithMutations(_tracked[Next(_tracked.size())]));
            } else {
                Mutate(nullptr);
            }
            for (const Tracked& t : _tracked) {
                CheckAgainstBruteForce(t);
                // Stops at the first failing step, so the message names the step that broke the
                // filter and not the thousands that follow from it.
                if (::testing::Test::HasFailure()) {
                    ADD_FAILURE() << "at step " << step << ", filter " << t.Name;
                    return loops;
                }
            }
        }
        return loops;
    }

private:
    using LoopBody = std::function<void(Entity)>;
    struct Tracked {
        std::string Name;
        // The base class is enough for looping over handles and counting. Rows depend on the exact
        // filter type, so Track wraps that loop in EachRow while the type is still known.
        const FilterBase* Filter;
        std::function<bool(Entity)> Matches;
        // A loop over the filter's rows.
        std::function<void(const LoopBody&)> EachRow;
    };

    // The unnamed pointer is there just to deduce the first included type and is never read, which
    // is why the caller can pass null.
    template <class First, class... Rest, class Row>
    static bool ReadsLikeTheHandle(const Row& row, Inc<First, Rest...>*) {
        return &row.template Get<First>() == row.Handle().template TryGet<First>();
    }

    template <class IncT, class ExcT = Exc<void>>
    void Track(std::function<bool(Entity)> matches) {
        // The lambda and the Tracked entry keep this pointer, so it must stay valid as long as the
        // world lives.
        auto* filter = &_world.GetFilter<IncT, ExcT>();
        auto eachRow = [filter](const LoopBody& body) {
            for (auto row : filter->Each()) {
                EXPECT_TRUE(ReadsLikeTheHandle(row, static_cast<IncT*>(nullptr)));
                body(row);
            }
        };
        _tracked.push_back({ReadableTypeName<Filter<IncT, ExcT>>(), filter, matches, eachRow});
    }

    // A linear congruential step that wraps at 64 bits. The low bits of such a generator repeat
    // after short periods, so the upper ones are used. The bound must not be zero.
    size_t Next(size_t bound) {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        return size_t((_state >> 33) % bound);
    }

    // Gives a dead handle when nothing is alive, which Mutate takes as a reason to create an
    // entity.
    Entity RandomAlive() {
        _world.GetAliveEntities(_alive);
        return _alive.empty() ? Entity{} : _alive[Next(_alive.size())];
    }

    // Adds or removes by coin flip whatever the entity has now, so adding a component twice or
    // removing an absent one happens too. Removing the last component destroys the entity.
    void Toggle(Entity e, size_t component) {
        bool add = Next(2) == 0;
        switch (component) {
            case 0:
                add ? void(e.Get<A>().Value = int(Next(100))) : e.Del<A>();
                break;
            case 1:
                add ? void(e.Get<B>()) : e.Del<B>();
                break;
            case 2:
                add ? void(e.Get<C>().Text = "c") : e.Del<C>();
                break;
            default:
                add ? void(e.Get<D>()) : e.Del<D>();
                break;
        }
    }

    // Removes one component type from every entity at once.
    template <class T>
    void Clear(std::set<Entity>* touched) {
        // The holders have to be collected before DelAll, since afterwards Has is false for all of
        // them. Outside a loop nobody needs them and touched is null.
        if (touched) {
            _world.GetAliveEntities(_alive);
            for (Entity e : _alive) {
                if (e.Has<T>()) {
                    touched->insert(e);
                }
            }
        }
        _world.DelAll<T>();
    }

    // One random change; entities it touches go into `touched`.
    void Mutate(std::set<Entity>* touched) {
        if (Next(50) == 0) {
            switch (Next(4)) {
                case 0:
                    return Clear<A>(touched);
                case 1:
                    return Clear<B>(touched);
                case 2:
                    return Clear<C>(touched);
                default:
                    return Clear<D>(touched);
            }
        }
        size_t kind = Next(10);
        Entity target = RandomAlive();
        // Creates in about one step of five while below the limit, and whenever there is nothing
        // to change. At the limit kinds 0 and 1 fall through and toggle a component instead.
        if ((kind < 2 && _world.EntityCount() < kMaxEntities) || !target.IsAlive()) {
            Entity e = _world.NewEntity();
            for (size_t c = 0; c < 4; ++c) {
                if (Next(2) == 0) {
                    Toggle(e, c);
                }
            }
            // Guards the Get below in case the entity did not survive its toggles.
            if (!e.IsAlive()) {
                return;
            }
            if (touched) {
                touched->insert(e);
            }
            e.Get<B>();  // never left empty, so the brute force sees it
            return;
        }
        if (touched) {
            // Recorded even if the change turns out to do nothing. That merely excuses the entity
            // from the check that untouched members are visited; a missing entry would report a
            // false error.
            touched->insert(target);
        }
        if (kind == 2) {
            target.Destroy();
        } else {
            Toggle(target, Next(4));
        }
    }

    // Loops over the filter while changing the world, and checks each visit: the entity is alive,
    // matches now, was a member at the start and comes up once. Members that no change touched
    // must all be visited; touched ones may be skipped, depending on whether they matched when
    // reached.
    std::vector<Entity> LoopWithMutations(const Tracked& t) {
        std::set<Entity> atStart;
        for (Entity e : *t.Filter) {
            atStart.insert(e);
        }
        std::set<Entity> touched;
        std::vector<Entity> visited;
        auto body = [&](Entity e) {
            EXPECT_TRUE(e.IsAlive()) << t.Name;
            // Asked before this visit's own changes, so it tests whether the loop noticed those
            // made during earlier visits.
            EXPECT_TRUE(t.Matches(e)) << t.Name;
            EXPECT_EQ(atStart.count(e), 1u) << t.Name << ": visited an entity that joined during the loop";
            visited.push_back(e);
            size_t changes = Next(3);
            for (size_t i = 0; i < changes; ++i) {
                Mutate(&touched);
            }
        };
        if (Next(2) == 0) {
            t.EachRow(body);
        } else {
            for (Entity e : *t.Filter) {
                body(e);
            }
        }
        std::set<Entity> unique(visited.begin(), visited.end());
        EXPECT_EQ(unique.size(), visited.size()) << t.Name << ": an entity was visited twice";
        for (Entity e : atStart) {
            if (!touched.count(e)) {
                EXPECT_EQ(unique.count(e), 1u) << t.Name << ": an untouched member was skipped";
            }
        }
        return visited;
    }

    void CheckAgainstBruteForce(const Tracked& t) {
        _world.GetAliveEntities(_alive);
        std::set<Entity> expected;
        for (Entity e : _alive) {
            if (t.Matches(e)) {
                expected.insert(e);
            }
        }
        std::vector<Entity> actual;
        for (Entity e : *t.Filter) {
            actual.push_back(e);
        }
        EXPECT_EQ(std::set<Entity>(actual.begin(), actual.end()), expected);
        // The set comparison hides duplicates, so the length is compared as well.
        EXPECT_EQ(actual.size(), expected.size());
        EXPECT_EQ(t.Filter->Count(), expected.size());
    }

    // Limits the scan, which runs after every step for every tracked filter.
    static constexpr size_t kMaxEntities = 120;

    World _world;
    uint64_t _state;
    std::vector<Tracked> _tracked;
    // A buffer shared by RandomAlive, Clear and CheckAgainstBruteForce, which refill it on each
    // use; nothing may rely on its contents across calls to them.
    std::vector<Entity> _alive;
};

TEST(FilterChurnTest, FiltersMatchBruteForceAndIdenticalRunsVisitIdentically) {
    std::vector<std::vector<Entity>> first = ChurnRun(2024).Run(3000);
    // A failed run returns early with fewer loops, so comparing it with a second run would just
    // add noise.
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The same seed must give the same visits, which fails if the order in a filter depends on
    // anything but the sequence of operations, such as memory addresses.
    std::vector<std::vector<Entity>> second = ChurnRun(2024).Run(3000);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Handles differ only by world id between the runs.
        ASSERT_EQ(first[i].size(), second[i].size()) << "loop " << i;
        for (size_t j = 0; j < first[i].size(); ++j) {
            ASSERT_EQ(first[i][j].Index, second[i][j].Index) << "loop " << i;
            ASSERT_EQ(first[i][j].Generation, second[i][j].Generation) << "loop " << i;
        }
    }
}

}  // namespace
}  // namespace engine::ecs

/*
 * Pins down what Scene::Each<T>() yields: the running components of a type in hierarchy order, and
 * how that list behaves while loops over it are open. The membership tests build a small scene,
 * change it and compare the names that Names collects; table rows each get a fresh level. The loop
 * tests start from LoopLevel, change it in the middle of a loop, and check the visits of that loop
 * as well as the list afterwards. The churn test makes random changes and compares the lists with
 * a separate walk through FindObjectsOfType.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The components the lists are tested with: a named probe, a subclass of it, one that also carries an
// interface, and an unrelated component.
class Probe : public SceneComponent {
public:
    // Names are what the expectations compare. They need not be unique: the case that copies a
    // subtree expects "a1" and "a2" twice.
    explicit Probe(std::string name = "p") : Name(std::move(name)) {}
    std::string Name;
};
class SubProbe : public Probe {
public:
    using Probe::Probe;
};
// Does not derive from SceneComponent, so a list of Marked has to find it through the concrete
// type of each component, not by a plain upcast.
class Marked {
public:
    virtual ~Marked() = default;
    virtual std::string Mark() const = 0;
};
// Marked is the second base, so its part normally sits at another address than the component
// itself. A list that handed out the component's address unconverted would call Mark through the
// wrong object part.
class MarkedProbe : public Probe, public Marked {
public:
    using Probe::Probe;
    std::string Mark() const override { return "*" + Name; }
};
class Other : public SceneComponent {};

// Copies go through the type registry.
void RegisterProbes() {
    RegisterComponent<Probe>("EachTestProbe");
    RegisterComponent<SubProbe>("EachTestSubProbe");
    RegisterComponent<MarkedProbe>("EachTestMarkedProbe");
    RegisterComponent<Other>("EachTestOther");
}

// Runs one complete loop, which also makes the list for T if the scene has none yet. T needs a
// Name member, so this works for the probes but not for Marked or Other.
template <class T>
std::vector<std::string> Names(Scene& scene) {
    std::vector<std::string> out;
    for (T* t : scene.Each<T>()) {
        out.push_back(t->Name);
    }
    return out;
}

using Strings = std::vector<std::string>;

class Each : public ::testing::Test {
protected:
    // Runs before every test of the fixture, so the same types are registered under the same names
    // again and again in one process, and RegisterComponent has to accept that.
    void SetUp() override { RegisterProbes(); }
    Scene scene;
};

TEST_F(Each, ListsRunningComponentsInHierarchyOrder) {
    SceneObject& a = scene.CreateObject("A");
    SceneObject& b = scene.CreateObject("B");
    SceneObject& a1 = scene.CreateObject("A1", &a);
    b.AddComponent<Probe>("b");
    a1.AddComponent<Probe>("a1");
    a.AddComponent<Probe>("a");
    a.AddComponent<Other>();
    a.AddComponent<Probe>("a'");
    // Depth first: an object's own components in the order they were added, then its children's,
    // then the next root. The probes were added as b, a1, a, a', so a list in order of joining
    // would fail here. The Other between a and a' is passed over.
    EXPECT_EQ(Names<Probe>(scene), (Strings{"a", "a'", "a1", "b"}));

    // Only the roots swap places; A's subtree moves as a block and keeps its inner order.
    b.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(Names<Probe>(scene), (Strings{"b", "a", "a'", "a1"}));
    // No component starts or stops here, yet the list must be reordered: a1 now follows b, its new
    // parent's probe.
    a1.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(Names<Probe>(scene), (Strings{"b", "a1", "a", "a'"}));
    scene.CreateObject("B0", &b).AddComponent<Probe>("b0");  // joins at its place, not at the end
    EXPECT_EQ(Names<Probe>(scene), (Strings{"b", "a1", "b0", "a", "a'"}));
}

TEST_F(Each, FindsDerivedTypesAndInterfacesThroughTheirBase) {
    SceneObject& o = scene.CreateObject("O");
    o.AddComponent<Probe>("plain");
    o.AddComponent<SubProbe>("sub");
    o.AddComponent<MarkedProbe>("marked");
    o.AddComponent<Other>();
    EXPECT_EQ(Names<Probe>(scene), (Strings{"plain", "sub", "marked"}));
    EXPECT_EQ(Names<SubProbe>(scene), (Strings{"sub"}));
    Strings marks;
    for (Marked* m : scene.Each<Marked>()) {
        marks.push_back(m->Mark());  // the pointer is the interface's own, not the component's
    }
    EXPECT_EQ(marks, (Strings{"*marked"}));
    // SceneComponent as the type takes in the three probes and the Other, which makes 4. Nothing
    // else on the object, such as its transform, may be listed.
    int all = 0;
    for (SceneComponent* c : scene.Each<SceneComponent>()) {
        EXPECT_EQ(&c->GetObject(), &o);
        ++all;
    }
    EXPECT_EQ(all, 4);
}

// A small level, then one change; the list afterwards. A1 is a child of A, A2 a child of A1.
struct MembershipCase {
    const char* Name;
    std::function<void(Scene&)> Change;
    // Expected names in hierarchy order, gathered once Change has returned.
    Strings After;
};

TEST_F(Each, JoinsAndLeavesAsComponentsStartAndStopRunning) {
    // Gives the i-th Probe on the object at a path, enabled or not. Neither the lookup nor the
    // index is checked, so a case may only name what the level holds at that moment.
    auto component = [](Scene& s, const char* path, size_t i = 0) -> Probe& {
        return *s.Find(path)->GetComponents<Probe>()[i];
    };
    const std::vector<MembershipCase> cases = {
        {"nothing", [](Scene&) {}, {"a", "a1", "a2", "b"}},
        {"disable a component", [&](Scene& s) { component(s, "A/A1").SetEnabled(false); }, {"a", "a2", "b"}},
        {"disable and enable again",
         [&](Scene& s) {
             // Leaving and rejoining must bring a1 back between a and a2. A list that appended
             // rejoining members would end as a, a2, b, a1.
             component(s, "A/A1").SetEnabled(false);
             component(s, "A/A1").SetEnabled(true);
         },
         {"a", "a1", "a2", "b"}},
        {"deactivate an ancestor", [](Scene& s) { s.Find("A/A1")->SetActive(false); }, {"a", "b"}},
        {"activate it again",
         [](Scene& s) {
             // Switching off A takes a, a1 and a2 out through the hierarchy, though A1 and A2 keep
             // their own active flags; switching it on brings all three back in place.
             s.Find("A")->SetActive(false);
             s.Find("A")->SetActive(true);
         },
         {"a", "a1", "a2", "b"}},
        {"enable a component under an inactive object",
         [&](Scene& s) {
             s.Find("A")->SetActive(false);
             // The component's own flag goes off and on, but A is still inactive above it, so a1
             // must not join. Watching the flag alone would list it wrongly.
             component(s, "A/A1").SetEnabled(false);
             component(s, "A/A1").SetEnabled(true);
         },
         {"b"}},
        {"add to an inactive object",
         [](Scene& s) {
             s.Find("B")->SetActive(false);
             s.Find("B")->AddComponent<Probe>("b'");
         },
         {"a", "a1", "a2"}},
        {"and activate it",
         [](Scene& s) {
             // The new probe is added while B is inactive, so b and b' both join on activation, in
             // the order of the object's components.
             s.Find("B")->SetActive(false);
             s.Find("B")->AddComponent<Probe>("b'");
             s.Find("B")->SetActive(true);
         },
         {"a", "a1", "a2", "b", "b'"}},
        {"move under an inactive parent",
         [](Scene& s) {
             // Nobody switches off A1 or A2; they stop running because their new ancestor is
             // inactive. B's own probe had left before the move, so only a remains.
             s.Find("B")->SetActive(false);
             s.Find("A/A1")->GetTransform().SetParent(&s.Find("B")->GetTransform());
         },
         {"a"}},
        {"destroy a component: gone at once",
         [&](Scene& s) { s.Destroy(component(s, "A")); },
         {"a1", "a2", "b"}},
        // As FindObjectsOfType sees it: an object asked to be destroyed runs until the end of the frame.
        {"destroy an object: gone at the flush",
         [](Scene& s) { s.Destroy(*s.Find("A/A1")); },
         {"a", "a1", "a2", "b"}},
        {"destroy an object and flush",
         [](Scene& s) {
             // The flush takes the whole subtree, so a2 goes along with a1.
             s.Destroy(*s.Find("A/A1"));
             s.FlushDestroyed();
         },
         {"a", "b"}},
        {"copy a subtree",
         [](Scene& s) { s.Instantiate(*s.Find("A/A1")); },
         {"a", "a1", "a2", "b", "a1", "a2"}},
        {"clear the scene", [](Scene& s) { s.Clear(); }, {}},
    };
    for (const MembershipCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row needs an unchanged level, so the fixture's scene stays unused here.
        Scene s;
        SceneObject& a = s.CreateObject("A");
        SceneObject& a1 = s.CreateObject("A1", &a);
        a.AddComponent<Probe>("a");
        a1.AddComponent<Probe>("a1");
        s.CreateObject("A2", &a1).AddComponent<Probe>("a2");
        s.CreateObject("B").AddComponent<Probe>("b");
        Names<Probe>(s);  // the list exists before the change
        c.Change(s);
        EXPECT_EQ(Names<Probe>(s), c.After);
    }
}

TEST_F(Each, AComponentIsListedDuringItsOnEnableAndNotDuringItsOnDisable) {
    // Lists the probes from inside its own hooks, which shows on which side of a hook the list is
    // updated.
    struct Watcher : Probe {
        using Probe::Probe;
        void OnEnable() override { SeenOnEnable = Names<Probe>(*GetScene()); }
        void OnDisable() override { SeenOnDisable = Names<Probe>(*GetScene()); }
        Strings SeenOnEnable, SeenOnDisable;
    };
    scene.CreateObject("First").AddComponent<Probe>("first");
    SceneObject& o = scene.CreateObject("O");
    // Inactive while the components are added, so that OnEnable waits until "next" exists too. On
    // an active object the hook could run before the second probe is there.
    o.SetActive(false);
    Watcher& w = o.AddComponent<Watcher>("w");
    o.AddComponent<Probe>("next");
    o.SetActive(true);
    // The whole object joined before its hooks ran, as the hooks see it active.
    EXPECT_EQ(w.SeenOnEnable, (Strings{"first", "w", "next"}));
    w.SetEnabled(false);
    // The component has already left when OnDisable runs, so w does not find itself.
    EXPECT_EQ(w.SeenOnDisable, (Strings{"first", "next"}));
}

TEST_F(Each, AListMadeLaterFollowsChangesLikeTheOthers) {
    SceneObject& o = scene.CreateObject("O");
    o.AddComponent<SubProbe>("s");
    // Makes the Probe list while SubProbe has no list of its own yet.
    EXPECT_EQ(Names<Probe>(scene), (Strings{"s"}));
    SubProbe& t = o.AddComponent<SubProbe>("t");  // known by now as a type that belongs to the Probe list
    // The SubProbe list is made only now and must hold s and t, both of which were there before
    // it.
    EXPECT_EQ(Names<SubProbe>(scene), (Strings{"s", "t"}));
    // From here on one join and one leave have to reach both lists, the early one and the late
    // one.
    o.AddComponent<SubProbe>("u");
    t.SetEnabled(false);
    EXPECT_EQ(Names<SubProbe>(scene), (Strings{"s", "u"}));
    EXPECT_EQ(Names<Probe>(scene), (Strings{"s", "u"}));
}

TEST_F(Each, ScenesWithoutHooksListToo) {
    // Membership cannot be driven by the hooks, as a scene made this way still has to list p and
    // drop it when its object is deactivated.
    Scene prototypes(false);
    prototypes.CreateObject("O").AddComponent<Probe>("p");
    EXPECT_EQ(Names<Probe>(prototypes), (Strings{"p"}));
    prototypes.Find("O")->SetActive(false);
    EXPECT_EQ(Names<Probe>(prototypes), (Strings{}));
}

TEST_F(Each, OnlyTheFirstLoopOfATypeWalksTheScene) {
    EXPECT_EQ(Names<Probe>(scene), (Strings{}));  // an empty scene has nothing to walk
    EXPECT_EQ(scene.ComponentWalks(), 0u);
    scene.CreateObject("O").AddComponent<Probe>("p");
    scene.CreateObject("P").AddComponent<SubProbe>("s");
    // The SubProbe list is new and the scene is no longer empty, so this costs the one walk. The
    // Probe list was made on the empty scene and has followed the additions since, so its loops
    // below add none.
    EXPECT_EQ(Names<SubProbe>(scene), (Strings{"s"}));
    EXPECT_EQ(scene.ComponentWalks(), 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Names<Probe>(scene), (Strings{"p", "s"}));
        EXPECT_EQ(Names<SubProbe>(scene), (Strings{"s"}));
    }
    EXPECT_EQ(scene.ComponentWalks(), 1u);
    // The Find functions walk on each call, even when nothing matches, as for Other: 1 + 2 = 3.
    scene.FindObjectsOfType<Probe>();
    scene.FindObjectOfType<Other>();
    EXPECT_EQ(scene.ComponentWalks(), 3u);
}

// Five probes 0..4 on roots, and an outsider "o" disabled on a root between 2 and 3. Loops record what they
// visit; the change runs once, when the outer loop reaches probe 1.
struct LoopLevel {
    LoopLevel() {
        for (int i = 0; i < 5; ++i) {
            // Roots are ordered by creation, so making this one just before root 3 fixes the
            // outsider's place between 2 and 3.
            if (i == 3) {
                Outsider = &TheScene.CreateObject("O").AddComponent<Probe>("o");
                Outsider->SetEnabled(false);
            }
            // Probes[i] is named i, so the indexes in a case and the names in its expectations
            // agree. These are plain pointers: once a case has freed a probe, its slot must not be
            // used again.
            Probes.push_back(
                &TheScene.CreateObject(std::to_string(i)).AddComponent<Probe>(std::to_string(i)));
        }
        // Makes the list up front, so that the loops under test run over an existing one.
        Names<Probe>(TheScene);
    }
    // Writes into the same Visits as the outer loop; the "in:" prefix tells the two apart and
    // shows where the inner loop ran.
    void InnerLoop() {
        for (Probe* p : TheScene.Each<Probe>()) {
            Visits.push_back("in:" + p->Name);
        }
    }
    SceneObject& ObjectOf(int i) { return Probes[i]->GetObject(); }

    Scene TheScene;
    std::vector<Probe*> Probes;
    Probe* Outsider = nullptr;
    Strings Visits;
};

struct LoopCase {
    const char* Name;
    // The second argument is the probe being visited at that moment, which is Probes[1].
    std::function<void(LoopLevel&, Probe& current)> Change;
    Strings Visits;
    Strings After;
};

TEST(EachLoopTest, VisitsFollowTheIterationRule) {
    // The rule behind the rows: a loop visits the members listed when it began, in that order. One
    // that leaves before its turn is skipped, one that leaves and rejoins keeps its turn, and a
    // newcomer waits until the outermost loop over the list has ended.
    const std::vector<LoopCase> cases = {
        {"disable the current one",
         [](LoopLevel&, Probe& p) { p.SetEnabled(false); },
         {"0", "1", "2", "3", "4"},
         {"0", "2", "3", "4"}},
        {"disable a later one",
         [](LoopLevel& l, Probe&) { l.Probes[3]->SetEnabled(false); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"disable an earlier one",
         [](LoopLevel& l, Probe&) { l.Probes[0]->SetEnabled(false); },
         {"0", "1", "2", "3", "4"},
         {"1", "2", "3", "4"}},
        {"deactivate a later one's object",
         [](LoopLevel& l, Probe&) { l.ObjectOf(3).SetActive(false); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"disable every one",
         [](LoopLevel& l, Probe&) {
             // 0 and 1 were visited before the change; 2, 3 and 4 leave before their turn, so the
             // loop ends with no further visit.
             for (Probe* p : l.Probes) {
                 p->SetEnabled(false);
             }
         },
         {"0", "1"},
         {}},
        {"destroy a later component",
         [](LoopLevel& l, Probe&) { l.TheScene.Destroy(*l.Probes[3]); },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"destroy a later object: it runs to the end of the frame",
         [](LoopLevel& l, Probe&) { l.TheScene.Destroy(l.ObjectOf(3)); },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"destroy a later object and flush: freed inside the loop",
         [](LoopLevel& l, Probe&) {
             // Frees probe 3 while the outer loop still has to pass its slot on the way to 4, so
             // the loop must not read through the old pointer.
             l.TheScene.Destroy(l.ObjectOf(3));
             l.TheScene.FlushDestroyed();
         },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4"}},
        {"free a later one and add a new one",
         [](LoopLevel& l, Probe&) {
             // The new probe may be given the memory of the freed one. If slots were matched by
             // address alone, n could be visited in the turn of 3; it has to wait for the next
             // loop.
             l.TheScene.Destroy(l.ObjectOf(3));
             l.TheScene.FlushDestroyed();
             l.TheScene.CreateObject("N").AddComponent<Probe>("n");
         },
         {"0", "1", "2", "4"},
         {"0", "1", "2", "4", "n"}},
        {"enable the outsider: next loop, in its place",
         [](LoopLevel& l, Probe&) { l.Outsider->SetEnabled(true); },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "o", "3", "4"}},
        {"add one to an earlier object",
         [](LoopLevel& l, Probe&) { l.ObjectOf(0).AddComponent<Probe>("0'"); },
         {"0", "1", "2", "3", "4"},
         {"0", "0'", "1", "2", "3", "4"}},
        {"disable and enable a later one",
         [](LoopLevel& l, Probe&) {
             // 3 leaves and rejoins before its turn. It counts as the old member and not as a
             // newcomer, so it is visited once, in its old slot.
             l.Probes[3]->SetEnabled(false);
             l.Probes[3]->SetEnabled(true);
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"disable and enable the current one",
         [](LoopLevel&, Probe& p) {
             // Rejoining must neither give the current probe a second visit nor move it to the
             // end.
             p.SetEnabled(false);
             p.SetEnabled(true);
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"enable the outsider and disable it again",
         [](LoopLevel& l, Probe&) {
             // The join is still waiting when the outsider leaves again, so it has to be
             // cancelled; otherwise a disabled probe would be listed after the loop.
             l.Outsider->SetEnabled(true);
             l.Outsider->SetEnabled(false);
         },
         {"0", "1", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"reorder: this loop keeps its order, the next follows the hierarchy",
         [](LoopLevel& l, Probe&) { l.ObjectOf(4).GetTransform().SetSiblingIndex(0); },
         {"0", "1", "2", "3", "4"},
         {"4", "0", "1", "2", "3"}},
        {"nested loop",
         [](LoopLevel& l, Probe&) { l.InnerLoop(); },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "2", "3", "4"},
         {"0", "1", "2", "3", "4"}},
        {"nested loop after a disable",
         [](LoopLevel& l, Probe&) {
             // The leave counts at once for both loops: the inner one skips 2, and so does the
             // outer one when it goes on.
             l.Probes[2]->SetEnabled(false);
             l.InnerLoop();
         },
         {"0", "1", "in:0", "in:1", "in:3", "in:4", "3", "4"},
         {"0", "1", "3", "4"}},
        {"nested loop after a join: it waits for the outer loop's end",
         [](LoopLevel& l, Probe&) {
             l.Outsider->SetEnabled(true);
             l.InnerLoop();
         },
         {"0", "1", "in:0", "in:1", "in:2", "in:3", "in:4", "2", "3", "4"},
         {"0", "1", "2", "o", "3", "4"}},
        {"nested loop over another list that disables",
         [](LoopLevel& l, Probe&) {
             // The SceneComponent list is first made here, in the middle of the Probe loop. Each
             // disable has to take the probe off both lists, or the outer loop would go on to 2.
             for (SceneComponent* c : l.TheScene.Each<SceneComponent>()) {
                 c->SetEnabled(false);
             }
         },
         {"0", "1"},
         {}},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LoopLevel l;
        // Keeps the change to one run even if a faulty loop came to probe 1 twice, so that such a
        // fault shows up in Visits.
        bool changed = false;
        for (Probe* p : l.TheScene.Each<Probe>()) {
            l.Visits.push_back(p->Name);
            if (p == l.Probes[1] && !changed) {
                changed = true;
                c.Change(l, *p);
            }
        }
        EXPECT_EQ(l.Visits, c.Visits);
        EXPECT_EQ(Names<Probe>(l.TheScene), c.After);
    }
}

TEST(EachLoopTest, LeavingALoopEarlyAppliesQueuedChanges) {
    LoopLevel l;
    for (Probe* p : l.TheScene.Each<Probe>()) {
        // Both calls run for 0 and again for 1; the repeats must not queue anything twice.
        l.Probes[4]->SetEnabled(false);
        l.Outsider->SetEnabled(true);
        // The loop never reaches its end, yet the waiting join of o has to be applied. The list
        // therefore cannot rely on an iterator arriving at the end to know that a loop is over.
        if (p == l.Probes[1]) {
            break;
        }
    }
    EXPECT_EQ(Names<Probe>(l.TheScene), (Strings{"0", "1", "2", "o", "3"}));
    try {
        for (Probe* p : l.TheScene.Each<Probe>()) {
            p->SetEnabled(false);
            // Leaves the loop by stack unwinding during the first visit. The disable of 0 must
            // stick and the loop must count as closed, or later joins would wait forever.
            throw std::runtime_error("a system failed");
        }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Names<Probe>(l.TheScene), (Strings{"1", "2", "o", "3"}));
}

TEST(EachLoopTest, FirstIsTheFirstMemberNotYetLeft) {
    LoopLevel l;
    EXPECT_EQ(l.TheScene.Each<Probe>().First(), l.Probes[0]);
    // Each pass disables the probe it visits. At probe 2, the members 0, 1 and 2 have left but the
    // loop is still open, so First has to skip their slots and give 3.
    for (Probe* p : l.TheScene.Each<Probe>()) {
        p->SetEnabled(false);
        if (p == l.Probes[2]) {
            EXPECT_EQ(l.TheScene.Each<Probe>().First(), l.Probes[3]);
        }
    }
    // All five have left and the outsider was never enabled, so nothing remains. The next line
    // asks for a type the scene has never held, which gives null as well.
    EXPECT_EQ(l.TheScene.Each<Probe>().First(), nullptr);
    EXPECT_EQ(l.TheScene.Each<Other>().First(), nullptr);
}

// Random changes to a small tree; after each one the lists hold exactly what a walk over the scene finds
// running, in the same order.
TEST(EachChurnTest, ListsMatchAWalkOverTheScene) {
    // This test is not part of the fixture, and the Instantiate step below copies registered
    // types.
    RegisterProbes();
    Scene scene;
    // The seed is fixed and numbers are drawn by remainder, not by a standard distribution whose
    // results may differ between libraries, so a failing step number can be reproduced.
    std::mt19937 random(20240611);
    // n must not be 0, as the remainder would be undefined; callers test for empty containers
    // first.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    std::vector<Ref<SceneObject>> objects;
    auto anyObject = [&]() -> SceneObject* {
        // Handles whose object is gone turn false and are dropped first, so a pick lands on an
        // object that still exists.
        std::erase_if(objects, [](const Ref<SceneObject>& r) { return !r; });
        return objects.empty() ? nullptr : objects[pick(objects.size())].Get();
    };
    int made = 0;
    auto addComponent = [&](SceneObject& o) {
        std::string name = std::to_string(made++);
        switch (pick(4)) {
            case 0:
                o.AddComponent<Probe>(name);
                break;
            case 1:
                o.AddComponent<SubProbe>(name);
                break;
            case 2:
                o.AddComponent<MarkedProbe>(name);
                break;
            default:
                o.AddComponent<Other>();
                break;
        }
    };
    // The asserts return from this lambda only, so the caller has to look for a fatal failure
    // itself.
    auto check = [&](int step) {
        std::vector<Probe*> expected;
        for (Probe* p : scene.FindObjectsOfType<Probe>(false)) {
            // Filters again for what is running, so expected does not depend on which components
            // the walk leaves in.
            if (p->IsActiveAndEnabled()) {
                expected.push_back(p);
            }
        }
        std::vector<Probe*> listed;
        for (Probe* p : scene.Each<Probe>()) {
            listed.push_back(p);
        }
        ASSERT_EQ(listed, expected) << "after step " << step;
        size_t marked = 0;
        for (Marked* m : scene.Each<Marked>()) {
            // MarkedProbe is the one type here that implements Marked, so casting back from the
            // interface pointer must succeed; it would not with a wrongly converted pointer.
            ASSERT_NE(dynamic_cast<MarkedProbe*>(m), nullptr);
            ++marked;
        }
        size_t expectedMarked = 0;
        for (Probe* p : expected) {
            expectedMarked += dynamic_cast<MarkedProbe*>(p) ? 1 : 0;
        }
        ASSERT_EQ(marked, expectedMarked) << "after step " << step;
    };
    for (int i = 0; i < 12; ++i) {
        // The first three objects are roots; from the fourth on, each hangs below a random earlier
        // one.
        SceneObject* parent = i > 2 ? anyObject() : nullptr;
        SceneObject& o = scene.CreateObject("O" + std::to_string(i), parent);
        objects.emplace_back(&o);
        addComponent(o);
    }
    for (int step = 0; step < 600; ++step) {
        SceneObject* o = anyObject();
        // With every tracked object gone, the step just makes a new bare root for the next ones to
        // work on.
        if (!o) {
            objects.emplace_back(&scene.CreateObject("R" + std::to_string(step)));
            continue;
        }
        // Two of the ten values toggle a component, so that happens twice as often as any other
        // change.
        switch (pick(10)) {
            case 0:
                o->SetActive(!o->ActiveSelf());
                break;
            case 1:
            case 2:
                if (!o->Components().empty()) {
                    SceneComponent& c = *o->Components()[pick(o->Components().size())];
                    c.SetEnabled(!c.Enabled());
                }
                break;
            case 3:
                addComponent(*o);
                break;
            case 4: {
                SceneObject& child = scene.CreateObject("C" + std::to_string(step), pick(2) ? o : nullptr);
                objects.emplace_back(&child);
                addComponent(child);
                break;
            }
            case 5:
                if (SceneObject* other = anyObject()) {
                    other->GetTransform().SetParent(pick(3) ? &o->GetTransform() : nullptr);  // no cycles
                }
                break;
            case 6:
                // The index is drawn from 0 to 3 without regard to how many siblings there are, so
                // it can lie past the last one.
                o->GetTransform().SetSiblingIndex(static_cast<int>(pick(4)));
                break;
            case 7:
                if (!o->Components().empty()) {
                    scene.Destroy(*o->Components()[pick(o->Components().size())]);
                }
                break;
            case 8:
                scene.Destroy(*o);
                break;
            default:
                // Only the root of the copy is tracked; its children change through it.
                objects.emplace_back(&scene.Instantiate(*o));
                break;
        }
        // Flushing at steps 0, 7, 14 and so on leaves destroyed objects around for a while: one
        // destroyed at step 8 stays until 14, and the steps between may still change it.
        if (step % 7 == 0) {
            scene.FlushDestroyed();
        }
        check(step);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace engine

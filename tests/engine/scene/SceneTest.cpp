/*
 * Checks how a scene runs its components' hooks, destroys objects, finds things in the hierarchy
 * and computes transforms. Recorder components append each hook they receive to a list reached
 * through a global pointer, which the fixture aims at its own vector for the length of a test.
 * Tests drive frames by hand with RunUpdate, RunLateUpdate and FlushDestroyed and take the list
 * between steps, so a comparison covers just the calls since the last take. The transform tests
 * need no recorder and use a plain Scene.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Null outside the fixture's tests, in which case Log records nothing.
std::vector<std::string>* g_calls = nullptr;

// Records every hook it receives as "<name>.<hook>".
class Recorder : public SceneComponent {
public:
    explicit Recorder(std::string name = "r") : Name(std::move(name)) {}
    std::string Name;
    void Log(const char* hook) {
        if (g_calls) {
            g_calls->push_back(Name + "." + hook);
        }
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class Other : public SceneComponent {};

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // gtest calls TearDown before the fixture's members are destroyed, so hooks that run while the
    // scene goes away find a null pointer and are not recorded.
    void TearDown() override { g_calls = nullptr; }
    // Returns the recorded calls and leaves the list empty. Tests also call it and ignore the
    // result, to drop the calls made by their own setup.
    std::vector<std::string> TakeCalls() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    Scene scene;
};

using Lifecycle = SceneFixture;

// Awake and OnEnable run inside AddComponent itself. Start waits for the next RunUpdate, where it
// comes just before Update, and it does not run again on the second frame.
TEST_F(Lifecycle, AddToActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
    auto& obj = scene.CreateObject("A");
    obj.AddComponent<Recorder>("a");
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    scene.RunUpdate();
    scene.RunLateUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Update"}));
}

// Awake runs once in a component's life: the first activation gives Awake and OnEnable, and
// switching off and on again gives only OnDisable and OnEnable.
TEST_F(Lifecycle, InactiveObjectDefersAwakeUntilActivated) {
    auto& obj = scene.CreateObject("A");
    obj.SetActive(false);
    obj.AddComponent<Recorder>("a");
    scene.RunUpdate();
    EXPECT_TRUE(TakeCalls().empty());
    obj.SetActive(true);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    obj.SetActive(false);
    obj.SetActive(true);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable"}));
}

TEST_F(Lifecycle, DeactivatingParentDisablesChildrenAndActiveInHierarchyFollows) {
    auto& parent = scene.CreateObject("P");
    auto& child = scene.CreateObject("C", &parent);
    child.AddComponent<Recorder>("c");
    TakeCalls();
    parent.SetActive(false);
    // The child's own flag is untouched by its parent; only the combined state changes.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"c.OnDisable"}));
    scene.RunUpdate();
    EXPECT_TRUE(TakeCalls().empty());
}

// Awake depends on the object being active, not on the component being enabled. OnEnable, Start
// and Update wait for both.
TEST_F(Lifecycle, DisabledComponentGetsAwakeButNoEnableOrUpdate) {
    auto& obj = scene.CreateObject("A");
    obj.SetActive(false);
    auto& r = obj.AddComponent<Recorder>("a");
    // Has to happen while the object is inactive. On an active object AddComponent would already
    // have run OnEnable.
    r.SetEnabled(false);
    obj.SetActive(true);
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Awake"}));
    r.SetEnabled(true);
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToFlushAndRefsReadEmptyAfter) {
    auto& obj = scene.CreateObject("A");
    auto& child = scene.CreateObject("B", &obj);
    auto& r = child.AddComponent<Recorder>("b");
    Ref<SceneObject> objRef(&obj);
    Ref<Recorder> compRef(&r);
    // A Transform is reached by its own kind of reference, so it is checked along with the object
    // and the component.
    Ref<Transform> transformRef(&child.GetTransform());
    TakeCalls();
    scene.Destroy(obj);
    scene.Destroy(obj);  // twice is harmless
    // Destroy only marks the object, so references stay valid until the flush.
    EXPECT_TRUE(objRef);
    EXPECT_TRUE(compRef);
    scene.RunUpdate();  // objects waiting for destruction get no more updates
    EXPECT_TRUE(TakeCalls().empty());
    scene.FlushDestroyed();
    // Destroying A takes its child B along, and the hooks run once although Destroy was called
    // twice.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    // Going through an empty Ref throws instead of reading freed memory. The cast to void tells
    // the compiler that the unused value is intended.
    EXPECT_THROW((void)compRef->Name, MissingReferenceError);
}

TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    auto& obj = scene.CreateObject("A");
    auto& r = obj.AddComponent<Recorder>("a");
    obj.AddComponent<Other>();
    TakeCalls();
    scene.Destroy(r);
    // The component can no longer be found as soon as Destroy is called, while its hooks wait for
    // the flush.
    EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr);
    scene.FlushDestroyed();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    // Other is what remains. The count of 1 also shows that the object's Transform is not part of
    // Components().
    EXPECT_EQ(obj.Components().size(), 1u);
}

// The new object gets Awake and OnEnable at once, inside the Update that creates it, but does not
// join the frame already running: Start and Update come with the next RunUpdate.
TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    struct Spawner : SceneComponent {
        bool done = false;
        void Update() override {
            // Without this flag the second frame would spawn another object and add its calls to
            // the list.
            if (!done) {
                done = true;
                GetScene()->CreateObject("New").AddComponent<Recorder>("n");
            }
        }
    };
    scene.CreateObject("S").AddComponent<Spawner>();
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"n.Awake", "n.OnEnable"}));
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"n.Start", "n.Update"}));
}

TEST_F(Lifecycle, AThrowingHookIsLoggedAndOthersStillRun) {
    struct Thrower : SceneComponent {
        void Update() override { throw std::runtime_error("boom"); }
    };
    scene.CreateObject("T").AddComponent<Thrower>();
    scene.CreateObject("A").AddComponent<Recorder>("a");
    TakeCalls();
    // RunUpdate has to catch the exception itself; if it came out of this call, the test would end
    // before the comparison.
    scene.RunUpdate();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"a.Start", "a.Update"}));
}

using Finding = SceneFixture;

// Recorders are added in the order b, a1, a, so a result in order of creation would differ from
// the expected walk: each object, then its children, then its next sibling.
TEST_F(Finding, FindObjectsOfTypeUsesHierarchyOrderAndIncludesInactive) {
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B");
    auto& a1 = scene.CreateObject("A1", &a);
    b.AddComponent<Recorder>("b");
    a1.AddComponent<Recorder>("a1");
    a.AddComponent<Recorder>("a");
    a1.SetActive(false);
    std::vector<std::string> names;
    for (auto* r : scene.FindObjectsOfType<Recorder>()) {
        names.push_back(r->Name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"a", "a1", "b"}));
    // Passing false leaves out a1, whose object is inactive, so two of the three remain.
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>(false).size(), 2u);
    // Root objects have a sibling order too. Moving B to index 0 puts it ahead of A and A's whole
    // subtree.
    b.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().front()->Name, "b");
}

TEST_F(Finding, GetComponentInChildrenIncludesInactiveAndMatchesSubclasses) {
    auto& root = scene.CreateObject("Root");
    auto& mid = scene.CreateObject("Mid", &root);
    auto& leaf = scene.CreateObject("Leaf", &mid);
    leaf.AddComponent<Recorder>("leaf");
    mid.SetActive(false);
    EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
    // Leaf is active itself, but the inactive Mid above it makes it inactive in the hierarchy, so
    // this search skips it.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(false), nullptr);
    EXPECT_NE(root.GetComponentInChildren<SceneComponent>(), nullptr);
    // The search upwards begins with the object itself, so Leaf's own Recorder is the one
    // returned.
    EXPECT_EQ(&leaf.GetComponentInParent<Recorder>()->GetObject(), &leaf);
    EXPECT_EQ(scene.Find("Root/Mid/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "Root/Mid/Leaf");
    EXPECT_EQ(scene.Find("Root/Nope"), nullptr);
}

TEST(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    Scene scene;
    auto& parent = scene.CreateObject("P");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    auto& child = scene.CreateObject("C");
    child.GetTransform().SetPosition({10, 0, 5});

    // With true, the world placement stays and the local values are recomputed. The parent has
    // scale 2, so the child needs a local scale of 0.5 to keep a world scale of 1.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.GetTransform().Position(), glm::vec3(10, 0, 5), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.GetTransform().LossyScale(), glm::vec3(1), 1e-4f)));

    auto& other = scene.CreateObject("O");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    // With false, the local values stay and the object jumps to wherever they put it under the new
    // parent.
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    // Local (1,0,0) scaled by 2 and turned 90 degrees about y lands at (10, 0, -2).
    EXPECT_TRUE(glm::all(glm::epsilonEqual(other.GetTransform().Position(), glm::vec3(10, 0, -2), 1e-4f)));
    EXPECT_EQ(parent.GetTransform().ChildCount(), 2u);
    EXPECT_EQ(&parent.GetTransform().Child(1), &other.GetTransform());

    // Moving the parent moves the children with it.
    parent.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(other.GetTransform().Position(), glm::vec3(0, 0, -2), 1e-4f)));

    // Parenting under one's own descendant is refused.
    parent.GetTransform().SetParent(&child.GetTransform());
    EXPECT_EQ(parent.GetTransform().Parent(), nullptr);
}

TEST(TransformTest, LookAtTurnsForwardTowardTarget) {
    Scene scene;
    auto& o = scene.CreateObject("O");
    o.GetTransform().SetPosition({1, 2, 3});
    // The target is 7 units away along +z, yet Forward must be (0, 0, 1): just the direction
    // counts, not the distance.
    o.GetTransform().LookAt({1, 2, 10});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(o.GetTransform().Forward(), glm::vec3(0, 0, 1), 1e-4f)));
    o.GetTransform().LookAt({5, 2, 3});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(o.GetTransform().Forward(), glm::vec3(1, 0, 0), 1e-4f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(o.GetTransform().Up(), glm::vec3(0, 1, 0), 1e-4f)));
}

// Compares rotations, not angles, since different angle triples can describe the same turn, such
// as 270 and -90 degrees. A quaternion and its negative are also the same rotation, which is why
// the dot product is taken without its sign.
TEST(TransformTest, EulerRoundTrip) {
    for (glm::vec3 e :
         {glm::vec3(10, 20, 30), glm::vec3(0, 270, 0), glm::vec3(45, 0, 315), glm::vec3(80, 170, 5)}) {
        glm::vec3 back = EulerFromQuat(QuatFromEuler(e));
        glm::quat a = QuatFromEuler(e), b = QuatFromEuler(back);
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
    // Yaw 90 turns forward (+z) to +x.
    EXPECT_TRUE(glm::all(
        glm::epsilonEqual(QuatFromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), 1e-5f)));
}

}  // namespace
}  // namespace engine

/*
 * Checks which contact and trigger callbacks reach two touching objects, in what order, and what
 * happens when a callback changes the scene or throws. Recorders attached to the objects collect
 * the calls while Step runs the simulation, and the tests compare the folded lists, mostly for
 * both sides. Building blocks such as the floor, balls and crates come from the shared physics
 * fixture. A parameterised test repeats one landing with a different scene change made inside the
 * floor's enter callback.
 */
#include "PhysicsTestSupport.h"
#include "engine/log/Log.h"

namespace engine::physics_test {
namespace {

using Strings = std::vector<std::string>;

class Contacts : public PhysicsFixture {
protected:
    // The recorder is a component of the object, so the returned reference must not be used once
    // that object is destroyed.
    ContactRecorder& Record(SceneObject& object) { return object.AddComponent<ContactRecorder>(); }
};

TEST_F(Contacts, LandingThenLiftingAwayEntersStaysAndExitsOnBothSides) {
    SceneObject& floor = Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 1.5f, 0.0f});
    ContactRecorder& onFloor = Record(floor);
    ContactRecorder& onBall = Record(ball);
    Step(100);
    // Resting contact must not flicker.
    EXPECT_EQ(onBall.Folded(), (Strings{"Enter:Floor", "Stay:Floor"}));
    EXPECT_EQ(onFloor.Folded(), (Strings{"Enter:Ball", "Stay:Ball"}));
    EXPECT_EQ(world.Stats().ContactPairCount, 1);

    // Stops the test before the first element is read from an empty list.
    ASSERT_EQ(onBall.Enters.size(), 1u);
    const Collision& hit = onBall.Enters[0];
    // The collision is told from the receiver's side: ThisCollider belongs to the ball, Collider
    // to what it hit.
    EXPECT_EQ(hit.ThisCollider, ball.GetComponent<SphereCollider>());
    EXPECT_EQ(hit.Collider, floor.GetComponent<BoxCollider>());
    // The floor has no body, so the ball sees null here, while the floor's record further down
    // points to the ball's body.
    EXPECT_EQ(hit.Body, nullptr);
    ASSERT_FALSE(hit.Contacts.empty());
    // The normal points towards the object that receives the call: up for the ball, down for the
    // floor.
    EXPECT_NEAR(hit.Contacts[0].Normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hit.Contacts[0].Point.y, 0.0f, 0.05f);
    EXPECT_GT(hit.RelativeVelocity.y, 3.0f);  // the floor rushing up at the falling ball
    EXPECT_GT(hit.Impulse.y, 0.0f);
    EXPECT_EQ(onFloor.Enters[0].Body, &Body(ball));
    EXPECT_NEAR(onFloor.Enters[0].Contacts[0].Normal.y, -1.0f, 1e-3f);

    // Moves the ball by its transform and not by a force, so the simulation has to pick up the new
    // position and end the contact for both sides.
    ball.GetTransform().SetPosition({0.0f, 5.0f, 0.0f});
    Step(2);
    EXPECT_EQ(onBall.Folded(), (Strings{"Enter:Floor", "Stay:Floor", "Exit:Floor"}));
    EXPECT_EQ(onFloor.Folded(), (Strings{"Enter:Ball", "Stay:Ball", "Exit:Ball"}));
    EXPECT_EQ(world.Stats().ContactPairCount, 0);
}

TEST_F(Contacts, BodyPassingThroughATriggerEntersAndExitsIt) {
    SceneObject& zone = Crate({0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), "Zone", false);
    zone.GetComponent<BoxCollider>()->IsTrigger = true;
    // A static collider inside the trigger reports nothing: neither side has a body.
    Crate({0.0f, 0.0f, 0.7f}, glm::vec3(0.5f), "Post", false);
    // At z = 3 the ball's path along x misses the zone, so for the first ten steps only the static
    // post overlaps the trigger.
    SceneObject& ball = Ball({-3.0f, 0.0f, 3.0f}, 0.25f);
    // With gravity off the ball keeps a straight path and a constant speed, which the final
    // velocity check depends on.
    Body(ball).UseGravity = false;
    Body(ball).SetVelocity({5.0f, 0.0f, 0.0f});
    ContactRecorder& onZone = Record(zone);
    ContactRecorder& onBall = Record(ball);
    Step(10);
    EXPECT_TRUE(onZone.Calls.empty());
    ball.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});
    // Has to be long enough for the ball to come out on the far side, or the exit would be missing
    // from both lists.
    Step(80);
    EXPECT_EQ(onZone.Folded(), (Strings{"TriggerEnter:Ball", "TriggerStay:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(onBall.Folded(), (Strings{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
    // It flew straight through: a trigger does not push.
    EXPECT_NEAR(Body(ball).Velocity().x, 5.0f, 1e-4f);
}

TEST_F(Contacts, DisabledLayerPairsReportNothing) {
    SceneObject& floor = Floor(0.0f);
    floor.SetLayer(9);
    SceneObject& ball = Ball({0.0f, 1.0f, 0.0f});
    ball.SetLayer(8);
    ContactRecorder& onBall = Record(ball);
    world.SetLayerCollision(8, 9, false);
    Step(60);
    // Being well below the floor shows that the pair is ignored by the simulation itself and not
    // merely left unreported.
    EXPECT_LT(Height(ball), -1.0f);
    EXPECT_TRUE(onBall.Calls.empty());
}

struct CallbackCase {
    const char* Name;
    // What the floor's recorder does when the ball lands.
    std::function<void(Scene&, SceneObject& floor, SceneObject& ball)> OnLanding;
    Strings FloorCalls;
    // Empty where the change takes the ball out before its own Enter is delivered. These
    // expectations rest on the floor being called first.
    Strings BallCalls;
    bool BallSurvives;
};

class ContactCallbacks : public Contacts, public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(ContactCallbacks, AreSafeWhenTheyChangeTheScene) {
    const CallbackCase& c = GetParam();
    SceneObject& floor = Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 0.6f, 0.0f});
    ContactRecorder& onBall = Record(ball);
    ContactRecorder& onFloor = Record(floor);
    // Turns false once the ball is destroyed, so survival can be checked without touching the
    // object.
    Ref<SceneObject> ballRef(&ball);
    // Copies, as the recorders may be destroyed.
    Strings ballCalls, floorCalls;
    onBall.Then = [&](ContactRecorder& self, const std::string&, SceneObject&) { ballCalls = self.Folded(); };
    // The recorder notes an event before it calls Then, so Folded already includes the current
    // call. DestroySelf needs this, as Enter is the last call its floor receives.
    onFloor.Then = [&](ContactRecorder& self, const std::string& event, SceneObject& other) {
        floorCalls = self.Folded();
        // Limits the change to the landing; later Stay and Exit calls are only recorded.
        if (event == "Enter") {
            c.OnLanding(scene, floor, other);
        }
    };
    Step(30);
    EXPECT_EQ(floorCalls, c.FloorCalls);
    EXPECT_EQ(ballCalls, c.BallCalls);
    EXPECT_EQ(static_cast<bool>(ballRef), c.BallSurvives);
}

// Destroying, disabling or deactivating one side must still give the other side its Exit. Adding a
// component while callbacks are being delivered must leave the normal Enter and Stay sequence
// intact. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Contacts, ContactCallbacks,
    ::testing::Values(
        // The ball goes at the end of the frame: calls to it stop at once, the floor hears it leave.
        CallbackCase{"DestroyTheOther",
                     [](Scene& s, SceneObject&, SceneObject& ball) { s.Destroy(ball); },
                     {"Enter:Ball", "Exit:Ball"},
                     {},
                     false},
        CallbackCase{"DestroySelf",
                     [](Scene& s, SceneObject& floor, SceneObject&) { s.Destroy(floor); },
                     {"Enter:Ball"},
                     {"Enter:Floor", "Exit:Floor"},
                     true},
        CallbackCase{"DisableTheOthersCollider",
                     [](Scene&, SceneObject&, SceneObject& ball) {
                         // The ball object stays active and alive; losing its collider is enough
                         // to end the contact.
                         ball.GetComponent<SphereCollider>()->SetEnabled(false);
                     },
                     {"Enter:Ball", "Exit:Ball"},
                     {},
                     true},
        CallbackCase{"DeactivateTheOther",
                     [](Scene&, SceneObject&, SceneObject& ball) { ball.SetActive(false); },
                     {"Enter:Ball", "Exit:Ball"},
                     {},
                     true},
        CallbackCase{"AddAComponentToTheOther",
                     [](Scene&, SceneObject&, SceneObject& ball) { ball.AddComponent<ContactRecorder>(); },
                     {"Enter:Ball", "Stay:Ball"},
                     {"Enter:Floor", "Stay:Floor"},
                     true}),
    [](const ::testing::TestParamInfo<CallbackCase>& info) { return info.param.Name; });

TEST_F(Contacts, FailingCallbackIsLoggedAndTheOthersStillRun) {
    SceneObject& floor = Floor(0.0f);
    SceneObject& ball = Ball({0.0f, 0.6f, 0.0f});
    ContactRecorder& first = Record(ball);
    // Throws on every call, so the second recorder on the same ball gets its events only if each
    // failure is contained.
    first.Then = [](ContactRecorder&, const std::string&, SceneObject&) { throw std::runtime_error("boom"); };
    ContactRecorder& second = Record(ball);
    auto sink = std::make_shared<MemoryLogSink>();
    Log::AddSink(sink);
    Step(20);
    // Taken out before the checks, because a failing ASSERT returns early and would leave the sink
    // attached to the shared log. The local pointer keeps the sink readable afterwards.
    Log::RemoveSink(sink.get());
    EXPECT_EQ(second.Folded(), (Strings{"Enter:Floor", "Stay:Floor"}));
    std::vector<LogRecord> lines;
    sink->Read(0, lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].Text.find("OnCollisionEnter"), std::string::npos);
    EXPECT_NE(lines[0].Text.find("boom"), std::string::npos);
    (void)floor;
}

}  // namespace
}  // namespace engine::physics_test

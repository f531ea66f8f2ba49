// Cameras authored in content, and the state the automation query "get camera" reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CameraFixture.h"
#include "engine/scene/Assets.h"

namespace engine::camera::testing {
namespace {

// Loads camera setups from JSON text, then checks the components they produce and the JSON that
// DescribeCameras returns. The rig below goes through LoadDocuments and Instantiate into a Scene,
// where a single AdvanceCameras call has to give the authored view. A second test feeds malformed
// components to the same loader and reads the ContentError it throws. The last two build their
// scenes in code; the one with a brain has to step before it queries, because the active camera
// and the blend are settled during an update.
const char* kRig = R"({"type": "Template", "root": {"name": "Level", "children": [
    {"name": "Main Camera", "components": [{"type": "CameraBrain", "IgnoreTimeScale": true, "ImpulseGain": 0.5,
        "DefaultBlend": {"Style": "Linear", "Time": 1.5},
        "CustomBlends": [{"From": "*", "To": "Close", "Blend": {"Style": "Cut", "Time": 0}}]}]},
    {"name": "Shovel", "position": [2, 0, 0], "rotation": [0, 90, 0]},
    {"name": "Far", "components": [{"type": "VirtualCamera", "Priority": 12, "Follow": "@Shovel",
        "LookAt": "@Shovel", "FollowOffset": [0, 3, -8], "FollowOffsetSpace": "Target", "Damping": [0, 0, 0],
        "LookAtDamping": 0, "FieldOfView": 70}]},
    {"name": "Close", "components": [{"type": "VirtualCamera", "Priority": 11}]},
    {"name": "Boom", "components": [{"type": "ImpulseSource", "Strength": 0.5, "Duration": 0.25,
        "Decay": 0.1, "Frequency": 20, "RotationStrength": 3, "Seed": 9, "DefaultDirection": [1, 0, 0]}]}]}})";

TEST(CameraContent, AuthoredCamerasBrainAndImpulsesLoadAndRun) {
    Assets assets;
    assets.LoadDocuments({{"templates/rig", "content/templates/rig.json", kRig}});
    Scene world;
    SceneObject& level = assets.Get<Template>("templates/rig").Instantiate(world);
    auto* brain = level.GetComponentInChildren<CameraBrain>();
    auto* far = world.Find("Level/Far")->GetComponent<VirtualCamera>();
    auto* boom = world.Find("Level/Boom")->GetComponent<ImpulseSource>();
    // The lines below dereference all three pointers, so a lookup that finds no component has to
    // end the test here.
    ASSERT_TRUE(brain && far && boom);

    EXPECT_TRUE(brain->IgnoreTimeScale);
    EXPECT_FLOAT_EQ(brain->ImpulseGain, 0.5f);
    EXPECT_EQ(brain->DefaultBlend.Style, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->DefaultBlend.Time, 1.5f);
    ASSERT_EQ(brain->CustomBlends.size(), 1u);
    EXPECT_EQ(brain->CustomBlends[0].Blend.Style, BlendStyle::Cut);
    // "@Shovel" is text in the rig. Comparing addresses shows it was resolved to the transform of
    // this instance's own Shovel, not merely to something of that name.
    EXPECT_EQ(far->Follow.Get(), &world.Find("Level/Shovel")->GetTransform());
    EXPECT_FLOAT_EQ(boom->Frequency, 20.0f);
    EXPECT_EQ(boom->Seed, 9);

    // Paused game, real time still running: the brain ignores the time scale.
    AdvanceCameras(world, 0.0f, kFrame);
    // Far has priority 12 and Close 11, so Far is shown. It is the first camera shown, so neither
    // the 1.5 s default blend nor the cut towards Close plays a part in the pose below.
    EXPECT_EQ(brain->ActiveCamera(), far);
    // Behind the shovel, which faces +x.
    ExpectNear(brain->OutputPosition(), {2 - 8, 3, 0}, 1e-4f);
    // The scaled step was zero, yet position and field of view already hold their authored values:
    // a first update applies the pose at once.
    EXPECT_FLOAT_EQ(brain->OutputFieldOfView(), 70.0f);
}

TEST(CameraContent, BadCameraFieldsNameTheFileAndField) {
    struct Case {
        const char* Component;
        // Substrings that must all occur in the error message, in any order.
        std::vector<std::string> Mentions;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"type": "CameraBrain", "DefaultBlend": {"Style": "Wobble", "Time": 1}})",
              {"content/templates/bad.json", "unknown CameraBlendStyle 'Wobble'"}},
             {R"({"type": "VirtualCamera", "FollowOffsetSpace": "Camera"})",
              {"content/templates/bad.json", "'FollowOffsetSpace'", "unknown CameraOffsetSpace 'Camera'"}},
             {R"({"type": "VirtualCamera", "Follow": "@Nowhere"})",
              {"content/templates/bad.json", "Nowhere"}},
             {R"({"type": "ImpulseSource", "Shake": 1})", {"content/templates/bad.json", "'Shake'"}},
         }) {
        // The component is spliced into an otherwise valid template, so the fault under test is
        // the one thing that can stop the load.
        std::string text = std::string(R"({"type": "Template", "root": {"name": "Rig", "components": [)") +
                           c.Component + "]}}";
        Assets assets;
        try {
            assets.LoadDocuments({{"templates/bad", "content/templates/bad.json", text}});
            // Reached when nothing was thrown. An exception of another type passes the handler
            // below and fails the test as well.
            ADD_FAILURE() << c.Component << ": loaded";
        } catch (const ContentError& e) {
            for (const std::string& m : c.Mentions) {
                EXPECT_NE(std::string(e.what()).find(m), std::string::npos) << e.what() << "\nlacks: " << m;
            }
        }
    }
}

using CameraQuery = CameraFixture;

// Menu (20) hides Level1 (10) until its priority drops to 1, which starts a 2 s linear blend
// between them.
TEST_F(CameraQuery, ReportsTheShownCameraItsTargetAndTheBlend) {
    Brain.DefaultBlend = {BlendStyle::Linear, 2.0f};
    VirtualCamera& menu = AddCamera("Menu", 20, {0, 5, 0});
    AddFollower("Level1", {0, 2, -6});
    Shovel.GetTransform().SetPosition({4, 0, 0});
    Step();
    Json shown = DescribeCameras(World);
    EXPECT_EQ(shown["brain"], "Main Camera");
    EXPECT_EQ(shown["active"], "Cameras/Menu");
    // Menu neither follows nor looks at anything, so the report has null here instead of a path.
    EXPECT_EQ(shown["target"], nullptr);
    EXPECT_EQ(shown["blending"], false);
    EXPECT_EQ(shown["position"], Json::array({0.0f, 5.0f, 0.0f}));

    menu.Priority = 1;
    Step();
    // The step before this one starts the blend at progress 0 and adds no time to it. This one
    // adds 0.5 s of 2 s, hence the 0.25 expected below.
    Step(0.5f);
    Json blending = DescribeCameras(World);
    EXPECT_EQ(blending["active"], "Cameras/Level1");
    EXPECT_EQ(blending["follow"], "Shovel");
    EXPECT_EQ(blending["target"], "Shovel");
    EXPECT_EQ(blending["targetPosition"], Json::array({4.0f, 0.0f, 0.0f}));
    EXPECT_EQ(blending["blending"], true);
    EXPECT_EQ(blending["blend"]["from"], "Cameras/Menu");
    EXPECT_EQ(blending["blend"]["to"], "Cameras/Level1");
    EXPECT_EQ(blending["blend"]["style"], "Linear");
    EXPECT_NEAR(blending["blend"]["progress"].get<float>(), 0.25f, 1e-6f);
    ASSERT_EQ(blending["cameras"].size(), 2u);
    // Level1 was added second and is listed second, although by now it is the active camera.
    EXPECT_EQ(blending["cameras"][1]["path"], "Cameras/Level1");
}

// A live camera alone gives no view: without a brain there is nothing to name as active.
TEST(CameraQueryWithoutBrain, SaysSo) {
    Scene world;
    world.CreateObject("Cam").AddComponent<VirtualCamera>();
    Json state = DescribeCameras(world);
    EXPECT_EQ(state["brain"], nullptr);
    EXPECT_EQ(state["active"], nullptr);
}

}  // namespace
}  // namespace engine::camera::testing

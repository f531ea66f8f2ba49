// The cameras as authored content: the scene data's camera table and lists resolve to the cameras of each
// copy of a template, and bad tables name the file and the field.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Render.h"
#include "engine/scene/Assets.h"
#include "game/data/SceneData.h"

namespace game {
namespace {

using engine::camera::VirtualCamera;

// Splices the given JSON text in as the value of "Cameras", unquoted, so a case can pass a table
// or something of the wrong shape. The rest of the rig is valid, which leaves that field as the
// only cause of a load error. "Plain" has no components and serves as a target without a camera.
std::string Rig(const std::string& cameras) {
    return R"({"type": "Template", "root": {"name": "Rig", "components": [{"type": "SceneData",
        "CameraSceneData": {"MainCamera": "@Eye", "ShakeSource": "@Eye/Shake", "Cameras": )" +
           cameras + R"(, "ShovelCameras": ["@Shovel0", "@Shovel1"]}}],
        "children": [
            {"name": "Eye", "components": [{"type": "Camera"}, {"type": "CameraBrain"}],
             "children": [{"name": "Shake", "components": [{"type": "ImpulseSource"}]}]},
            {"name": "Menu", "components": [{"type": "VirtualCamera"}]},
            {"name": "Level", "components": [{"type": "VirtualCamera"}]},
            {"name": "Shovel0", "components": [{"type": "VirtualCamera"}]},
            {"name": "Shovel1", "components": [{"type": "VirtualCamera"}]},
            {"name": "Plain"}]}})";
}

TEST(CameraSceneDataContent, ReferencesResolveToTheCamerasOfEachCopy) {
    engine::Assets assets;
    // Keys may be names or numbers, and 1 is Level. The table first gives Menu the Level camera,
    // then Level its own, then Menu again with the right one, so the first entry must be
    // overwritten.
    assets.LoadDocuments(
        {{"templates/rig", "content/templates/rig.json",
          Rig(R"({"keyData": ["Menu", 1, "Menu"], "valueData": ["@Level", "@Level", "@Menu"]})")}});
    engine::Scene scene;
    const auto& rig = assets.Get<engine::Template>("templates/rig");
    // Both copies exist before the first pass of the loop, so a reference that resolved into the
    // wrong copy would be caught.
    for (engine::SceneObject* copy : {&rig.Instantiate(scene), &rig.Instantiate(scene)}) {
        const CameraSceneData& data = copy->GetComponent<SceneData>()->CameraSceneData;
        // Searches below this copy's transform, because the scene holds two objects of each name.
        auto camera = [copy](const char* name) {
            return copy->GetTransform().Find(name)->GetObject().GetComponent<VirtualCamera>();
        };
        // A type listed twice keeps its later camera.
        ASSERT_EQ(data.Cameras.Count(), 2u);
        EXPECT_EQ(data.Cameras.At(CameraType::Menu).Get(), camera("Menu"));
        EXPECT_EQ(data.Cameras.At(CameraType::Level).Get(), camera("Level"));
        ASSERT_EQ(data.ShovelCameras.size(), 2u);
        EXPECT_EQ(data.ShovelCameras[1].Get(), camera("Shovel1"));
        EXPECT_EQ(data.MainCamera.Get(),
                  copy->GetTransform().Find("Eye")->GetObject().GetComponent<engine::Camera>());
        EXPECT_EQ(data.ShakeSource->GetObject().Name(), "Shake");

        // Writing gives numbers for the types and paths from the copy's root. Menu (2) comes
        // before Level (1) because it keeps the place of its first entry, although its camera came
        // from the third.
        engine::Json written = engine::Codec<VirtualCameraByType>::Write(data.Cameras);
        EXPECT_EQ(written["keyData"], engine::Json::array({2, 1}));
        EXPECT_EQ(written["valueData"], engine::Json::array({"@Rig/Menu", "@Rig/Level"}));
    }
}

TEST(CameraSceneDataContent, BadCameraTablesNameTheFileAndField) {
    struct Case {
        const char* Cameras;
        const char* Mentions;
    };
    // The faults cover lists of unequal length, an unknown type, a target without the component, a
    // target that does not exist, a wrong member name and a plain array.
    for (const Case& c : std::vector<Case>{
             {R"({"keyData": ["Menu", "Level"], "valueData": ["@Menu"]})",
              "keyData has 2 cameras but valueData 1"},
             {R"({"keyData": ["Boss"], "valueData": ["@Menu"]})", "unknown CameraType 'Boss'"},
             {R"({"keyData": ["Menu"], "valueData": ["@Plain"]})", "object 'Plain' has no VirtualCamera"},
             {R"({"keyData": ["Menu"], "valueData": ["@Nowhere"]})", "Nowhere"},
             {R"({"keyData": [], "values": []})", "unknown member of a keyed table"},
             {R"(["@Menu"])", "expected an object with \"keyData\" and \"valueData\" arrays"},
         }) {
        // A fresh store for each case, so nothing left by a failed load reaches the next one.
        engine::Assets assets;
        try {
            // No copy is instantiated here, so the table has to be rejected while the document
            // loads.
            assets.LoadDocuments({{"templates/rig", "content/templates/rig.json", Rig(c.Cameras)}});
            ADD_FAILURE() << c.Cameras << ": loaded";
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            for (const char* m : {"content/templates/rig.json", "Cameras", c.Mentions}) {
                EXPECT_NE(what.find(m), std::string::npos) << what << "\nlacks: " << m;
            }
        }
    }
}

}  // namespace
}  // namespace game

// The shipped game scene's cameras: how they are wired, the menu camera that game start puts live, and what
// "get camera" reports as the view moves into a level.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "game/GameBoot.h"
#include "game/core/EntryPoint.h"
#include "game/data/SceneData.h"
#include "game/data/SharedData.h"
#include "game/data/ShovelData.h"
#include "game/data/StaticData.h"
#include "game/services/CameraService.h"
#include "support/GameModules.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using engine::camera::CameraBrain;
using engine::camera::VirtualCamera;

void ExpectNear(const engine::Json& actual, const glm::vec3& expected, float tolerance) {
    ASSERT_TRUE(actual.is_array() && actual.size() == 3) << actual;
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i].get<float>(), expected[i], tolerance) << actual;
    }
}

// The real content and game scene in an engine of its own, with a private data folder; the game has started
// (the entry point's set-up ran while the scene was loaded) but no frame has run yet.
class GameCameras : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (engine::testing_support::ProcessTempFolder() / "spadework-init-camera").string();
        fs::remove_all(folder);
        engine::Storage::SetDataFolder(folder);
        engine = std::make_unique<game::testing_support::GameEngine>();
        engine->LoadContent();
        StartGame(*engine);
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(folder);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Frame(1.0 / 60.0);
        }
    }
    engine::Json Get() { return *engine->GetAutomation().Execute("get camera"); }

    SharedData& Data() { return *engine->GetScene().FindObjectOfType<SharedData>(); }
    SceneData& Scene() { return *Data().SceneData; }
    CameraSceneData& Cameras() { return Scene().CameraSceneData; }
    CameraService& Service() {
        return *engine->GetScene().FindObjectOfType<EntryPoint>()->GetCameraService();
    }
    std::vector<VirtualCamera*> LiveCameras() {
        return engine->GetScene().FindObjectsOfType<VirtualCamera>(false);
    }

    std::string folder;
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(GameCameras, SceneWiresEveryCameraTheRulesReach) {
    CameraSceneData& cameras = Cameras();
    ASSERT_TRUE(cameras.MainCamera);
    EXPECT_NE(cameras.MainCamera->GetObject().GetComponent<CameraBrain>(), nullptr);
    EXPECT_TRUE(cameras.ShakeSource);
    ASSERT_TRUE(cameras.Cameras.ContainsKey(CameraType::Menu));
    ASSERT_TRUE(cameras.Cameras.ContainsKey(CameraType::Level));

    std::set<const VirtualCamera*> distinct;
    for (const auto& [type, camera] : cameras.Cameras) {
        ASSERT_TRUE(camera) << CameraTypeName(type);
        distinct.insert(camera.Get());
    }
    // One camera for every shovel level the player can reach, each further back and higher than the last.
    int highest = Data().StaticData->ShovelData->ShovelMaxLevel;
    ASSERT_EQ(cameras.ShovelCameras.size(), static_cast<size_t>(highest + 1));
    for (size_t i = 0; i < cameras.ShovelCameras.size(); ++i) {
        ASSERT_TRUE(cameras.ShovelCameras[i]) << "shovel camera " << i;
        distinct.insert(cameras.ShovelCameras[i].Get());
        if (i > 0) {
            glm::vec3 previous = cameras.ShovelCameras[i - 1]->FollowOffset;
            glm::vec3 offset = cameras.ShovelCameras[i]->FollowOffset;
            EXPECT_GT(offset.y, previous.y) << "shovel camera " << i;
            EXPECT_LT(offset.z, previous.z) << "shovel camera " << i;
        }
    }
    EXPECT_EQ(distinct.size(), cameras.Cameras.Count() + cameras.ShovelCameras.size());
}

TEST_F(GameCameras, StartPutsTheMenuCameraLiveOnTheMenuPointWithAWarp) {
    VirtualCamera& menu = *Cameras().Cameras.At(CameraType::Menu);
    engine::Transform& menuPoint = *Scene().MenuPoint;
    EXPECT_EQ(Service().GetCurrentCameraType(), CameraType::Menu);
    EXPECT_EQ(LiveCameras(), std::vector<VirtualCamera*>{&menu});
    EXPECT_EQ(menu.Follow.Get(), &menuPoint);
    EXPECT_EQ(menu.LookAt.Get(), &menuPoint);
    // The warp carried the camera onto its target and it lands on its goal on its first update.
    EXPECT_FALSE(menu.PreviousStateIsValid);
    EXPECT_EQ(menu.State().Position, menuPoint.Position());

    Frames(1);
    auto& brain = *Cameras().MainCamera->GetObject().GetComponent<CameraBrain>();
    EXPECT_EQ(brain.ActiveCamera(), &menu);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_EQ(brain.OutputPosition(), menuPoint.Position() + menu.FollowOffset);
}

TEST_F(GameCameras, GetCameraFollowsTheViewIntoALevel) {
    Frames(1);
    engine::Json menu = Get();
    EXPECT_EQ(menu["type"], "Menu");
    EXPECT_EQ(menu["camera"], "Cameras/MenuCamera");
    EXPECT_EQ(menu["active"], "Cameras/MenuCamera");
    EXPECT_EQ(menu["cameraFollow"], "MenuPoint");
    EXPECT_EQ(menu["live"], engine::Json::array({"Cameras/MenuCamera"}));
    EXPECT_EQ(menu["blending"], false);

    // The level's shovel at the world origin, as level loading spawns it.
    engine::Transform& shovel = engine->GetScene().CreateObject("Shovel").GetTransform();
    Service().SetShovelCamera(0, &shovel, &shovel, false);
    Service().Shake();
    Frames(1);
    engine::Json blending = Get();
    EXPECT_EQ(blending["type"], "Level");
    EXPECT_EQ(blending["camera"], "Cameras/ShovelCamera0");
    EXPECT_EQ(blending["cameraLookAt"], "Shovel");
    EXPECT_EQ(blending["live"], engine::Json::array({"Cameras/ShovelCamera0"}));
    EXPECT_EQ(blending["blending"], true);
    EXPECT_EQ(blending["blend"]["from"], "Cameras/MenuCamera");
    EXPECT_EQ(blending["impulses"], 1);

    Frames(90);
    engine::Json settled = Get();
    EXPECT_EQ(settled["blending"], false);
    EXPECT_EQ(settled["impulses"], 0);
    ExpectNear(settled["position"], shovel.Position() + Cameras().ShovelCameras[0]->FollowOffset, 1e-3f);
}

}  // namespace
}  // namespace game

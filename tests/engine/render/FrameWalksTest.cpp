// The engine's frame reaches the components it works on through the scene's lists of running components,
// never by walking the scene: with renderers, animators, particles, cameras and UI in the scene, a frame
// (headless or rendered) makes no walk over the scene's components, even while objects come and go.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/Render.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Ui.h"
#include "support/EngineModules.h"

namespace engine {
namespace {

const char* kSpinController = R"({"type": "AnimatorController",
  "clips": {"Spin": {"length": 1, "loop": true, "curves": [
     {"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [0, 2, 0]]]}]}},
  "states": [{"name": "Spin", "clip": "Spin"}]})";

class FrameWalks : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine.GetAssets().LoadDocuments({{"anim/spin", "content/anim/spin.json", kSpinController}});
    }

    // A camera with its brain, a virtual camera, a light, a few meshes (one animated), an emitter, a world
    // image and label, and a canvas with a button, a label and a joystick.
    void Build() {
        Scene& scene = engine.GetScene();
        SceneObject& cam = scene.CreateObject("Camera");
        cam.GetTransform().SetPosition({0, 2, -8});
        cam.AddComponent<Camera>();
        cam.AddComponent<camera::CameraBrain>();
        SceneObject& view = scene.CreateObject("View");
        view.GetTransform().SetPosition({0, 2, -8});
        view.AddComponent<camera::VirtualCamera>().Damping = glm::vec3(0.0f);
        scene.CreateObject("Sun").AddComponent<Light>();
        for (int i = 0; i < 4; ++i) {
            AddMesh("Thing " + std::to_string(i), {static_cast<float>(i) - 1.5f, 0, 0});
        }
        Animated = &AddMesh("Animated", {0, 0, 2});
        Animated->AddComponent<anim::Animator>().Controller = AssetRef<anim::AnimatorController>(
            "anim/spin", &engine.GetAssets().Get<anim::AnimatorController>("anim/spin"));
        SceneObject& fountain = scene.CreateObject("Fountain");
        Emitter = &fountain.AddComponent<ParticleSystem>();
        Emitter->Looping = true;
        Emitter->RateOverTime = 200;
        Emitter->StartLifetime = {1.0f, 1.0f};
        SceneObject& marker = scene.CreateObject("Marker");
        marker.GetTransform().SetPosition({1, 1, 0});
        marker.AddComponent<WorldImage>();
        marker.AddComponent<WorldLabel>().Text = "Dig";

        SceneObject& canvas = scene.CreateObject("HUD");
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::RectTransform>();
        SceneObject& button = scene.CreateObject("Button", &canvas);
        button.AddComponent<ui::RectTransform>().SizeDelta = {300, 120};
        button.AddComponent<ui::Image>();
        button.AddComponent<ui::Button>();
        SceneObject& label = scene.CreateObject("Label", &button);
        label.AddComponent<ui::RectTransform>().SizeDelta = {300, 120};
        label.AddComponent<ui::Label>().Text = "Play";
        SceneObject& stick = scene.CreateObject("Stick", &canvas);
        stick.AddComponent<ui::RectTransform>().SizeDelta = {1080, 800};
        stick.AddComponent<ui::Joystick>();
    }
    SceneObject& AddMesh(const std::string& name, glm::vec3 at) {
        SceneObject& o = engine.GetScene().CreateObject(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<MeshRenderer>().SetMesh(&cube);
        return o;
    }
    // Runs frames in which objects come and go, as in play: one thing hides and shows again, a new thing
    // appears, an old one is destroyed.
    void RunChangingFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            SceneObject* thing = engine.GetScene().Find("Thing 0");
            thing->SetActive(i % 2 != 0);
            if (i == 1) {
                AddMesh("New Thing", {0, 1, 0});
            }
            if (i == 2) {
                engine.GetScene().Destroy(*engine.GetScene().Find("Thing 3"));
            }
            engine.Frame(1.0 / 60.0);
        }
    }

    testing_support::ModularEngine engine;
    std::unique_ptr<WindowSession> session;  // goes after the mesh, which lets go of its GL buffers first
    Mesh cube{MakeCube()};
    SceneObject* Animated = nullptr;
    ParticleSystem* Emitter = nullptr;
};

TEST_F(FrameWalks, AHeadlessFrameWalksNoComponents) {
    Build();
    Scene& scene = engine.GetScene();
    engine.Frame(1.0 / 60.0);  // the first frame makes the lists
    uint64_t walks = scene.ComponentWalks();
    float height = Animated->GetTransform().LocalPosition().y;
    RunChangingFrames(6);
    EXPECT_EQ(scene.ComponentWalks(), walks);
    // The frames did their work.
    EXPECT_NE(Animated->GetTransform().LocalPosition().y, height);
    EXPECT_GT(Emitter->ParticleCount(), 0);
    EXPECT_NE(engine.GetScene().GetService<ui::UiSystem>()->FirstJoystick(), nullptr);
    EXPECT_EQ(scene.ComponentWalks(), walks);
}

TEST_F(FrameWalks, ARenderedFrameWalksNoComponents) {
    WindowOptions options;
    options.Offscreen = true;
    options.Width = 96;
    options.Height = 160;
    options.Vsync = false;
    std::string error;
    session = WindowSession::Open(engine, options, &error);
    if (!session) {
        GTEST_SKIP() << "no offscreen GL ES context: " << error;
    }
    Build();
    Scene& scene = engine.GetScene();
    engine.Frame(1.0 / 60.0);
    uint64_t walks = scene.ComponentWalks();
    RunChangingFrames(6);
    EXPECT_EQ(scene.ComponentWalks(), walks);
    const FrameStats& stats = session->GetRenderer().Stats();
    EXPECT_EQ(stats.Camera, "Camera");
    EXPECT_EQ(stats.Objects, 5);  // three things (the fourth was destroyed), the new one and the animated one
    EXPECT_GT(stats.Particles, 0);
    EXPECT_EQ(stats.WorldImages, 1);
    EXPECT_EQ(stats.WorldLabels, 1);
}

}  // namespace
}  // namespace engine

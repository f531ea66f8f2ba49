/*
 * Checks how Camera maps between world, viewport and screen space, and how it keeps its list of
 * image effects. The tests share a fixture with a scene and one camera; each moves or configures
 * that camera, then compares projected points or rays with values worked out by hand. Viewport
 * points run from 0 to 1 across the view with y up, and their z is the distance along the camera's
 * forward axis.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

class ViewTest : public ::testing::Test {
protected:
    Scene scene;
    // Has to be declared after scene, because members are initialised in declaration order and
    // this one creates its object in that scene. The scene owns the object, so the raw pointer is
    // valid as long as the fixture is.
    Camera* camera = &scene.CreateObject("Camera").AddComponent<Camera>();
    static constexpr float kAspect = 540.0f / 960.0f;
};

struct ProjectionCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* Name;
    glm::vec3 World;
    bool Inside;
    int Side;    // -1 left of centre, 0 centre, +1 right
    int Height;  // -1 below centre, 0 centre, +1 above
};

class CameraProjection : public ViewTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(CameraProjection, FollowsTheEngineConvention) {
    const ProjectionCase& c = GetParam();
    glm::vec3 v = camera->WorldToViewportPoint(c.World, kAspect);
    // The depth test is needed besides x and y: a point behind the camera can still divide out to
    // x and y within 0 to 1.
    bool inside =
        v.z > camera->NearClip && v.z < camera->FarClip && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
    EXPECT_EQ(inside, c.Inside) << v.x << " " << v.y << " " << v.z;
    if (!c.Inside) {
        return;
    }
    // Values within 0.01 of the middle count as centred, so rounding in the projection cannot turn
    // a 0 into a side.
    auto side = [](float t) { return t < 0.49f ? -1 : (t > 0.51f ? 1 : 0); };
    EXPECT_EQ(side(v.x), c.Side);
    EXPECT_EQ(side(v.y), c.Height);
}

INSTANTIATE_TEST_SUITE_P(Points, CameraProjection,
                         ::testing::Values(ProjectionCase{"InFront", {0, 0, 5}, true, 0, 0},
                                           ProjectionCase{"RightIsRight", {1, 0, 5}, true, 1, 0},
                                           ProjectionCase{"LeftIsLeft", {-1, 0, 5}, true, -1, 0},
                                           ProjectionCase{"UpIsUp", {0, 1, 5}, true, 0, 1},
                                           ProjectionCase{"DownIsDown", {0, -1, 5}, true, 0, -1},
                                           ProjectionCase{"Behind", {0, 0, -5}, false, 0, 0},
                                           ProjectionCase{"BeyondFar", {0, 0, 500}, false, 0, 0},
                                           ProjectionCase{"FarToTheSide", {50, 0, 5}, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ViewTest, TurnedCameraLooksAlongItsForward) {
    // Yaw +90° turns +z into +x: a point on +x is then straight ahead, and +z is on the left.
    camera->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    camera->GetTransform().SetPosition({1, 2, 3});
    // The offset from the camera is (10, 0, 0), which lies wholly along the turned forward axis:
    // centre of the view, depth 10.
    glm::vec3 ahead = camera->WorldToViewportPoint({11, 2, 3}, kAspect);
    EXPECT_NEAR(ahead.x, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-4f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-3f);
    EXPECT_LT(camera->WorldToViewportPoint({11, 2, 5}, kAspect).x, 0.5f);
}

TEST_F(ViewTest, ScreenPointsAndRaysAgree) {
    camera->GetTransform().SetPosition({0, 5, -5});
    camera->GetTransform().LookAt({0, 0, 0});
    glm::vec2 screen(540, 960);
    glm::vec2 centre = camera->WorldToScreenPoint({0, 0, 0}, screen);
    EXPECT_NEAR(centre.x, 270, 0.01f);
    EXPECT_NEAR(centre.y, 480, 0.01f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0.5f, 0}, screen).y, 480) << "screen y grows downwards";

    Ray ray = camera->ScreenPointToRay({270, 480}, screen);
    // The cross product of two unit vectors has the length of the sine of their angle, so a length
    // near 0 means they are parallel.
    EXPECT_NEAR(glm::length(glm::cross(ray.Direction, glm::normalize(glm::vec3(0, -5, 5)))), 0, 1e-4f);
    // A ray through any pixel passes through the world point seen there.
    glm::vec3 target(1.5f, 0.2f, 0.7f);
    Ray through = camera->ScreenPointToRay(camera->WorldToScreenPoint(target, screen), screen);
    glm::vec3 toTarget = target - through.Origin;
    EXPECT_NEAR(glm::length(glm::cross(through.Direction, glm::normalize(toTarget))), 0, 1e-3f);
}

TEST_F(ViewTest, OrthographicKeepsSizesAtAnyDistance) {
    camera->Orthographic = true;
    camera->OrthographicSize = 2;
    // A size of 2 is half the view's height, so y = 1 lands at 0.5 + 1 / 4 = 0.75 whatever the
    // depth.
    glm::vec3 nearPoint = camera->WorldToViewportPoint({0, 1, 2}, 1.0f);
    glm::vec3 farPoint = camera->WorldToViewportPoint({0, 1, 50}, 1.0f);
    EXPECT_NEAR(nearPoint.y, 0.75f, 1e-5f);
    EXPECT_NEAR(farPoint.y, 0.75f, 1e-5f);
}

TEST_F(ViewTest, EffectsAreKeptInOrderAndRemovable) {
    struct Nothing : ImageEffect {
        void Render(const RenderTexture&, RenderTarget&, const ImageEffectContext&) override {}
    };
    auto a = std::make_shared<Nothing>(), b = std::make_shared<Nothing>();
    camera->AddEffect(a);
    // A null effect is dropped rather than stored, which is why the list holds two entries after
    // three calls.
    camera->AddEffect(nullptr);
    camera->AddEffect(b);
    ASSERT_EQ(camera->Effects().size(), 2u);
    EXPECT_EQ(camera->Effects()[0], a);
    camera->RemoveEffect(a.get());
    ASSERT_EQ(camera->Effects().size(), 1u);
    EXPECT_EQ(camera->Effects()[0], b);
}

}  // namespace
}  // namespace engine

#pragma once
// Shared by the camera tests: a scene with a brain on "Main Camera", a "Shovel" to follow and a "Cameras"
// folder for the virtual cameras, stepped at a fixed frame rate.

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/camera/Cameras.h"
#include "engine/scene/Scene.h"

namespace engine::camera::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance,
                       const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() {
        // Most tests look at the cameras, not at blends between them.
        Brain.DefaultBlend = {BlendStyle::Cut, 0.0f};
    }

    /// A virtual camera under "Cameras", placed at `position`.
    VirtualCamera& AddCamera(const std::string& name, int priority, glm::vec3 position = glm::vec3(0.0f)) {
        SceneObject& object = World.CreateObject(name, &Rig);
        object.GetTransform().SetPosition(position);
        auto& camera = object.AddComponent<VirtualCamera>();
        camera.Priority = priority;
        return camera;
    }
    /// A camera following the shovel rigidly at `offset` (world space).
    VirtualCamera& AddFollower(const std::string& name, glm::vec3 offset,
                               glm::vec3 damping = glm::vec3(0.0f)) {
        VirtualCamera& camera = AddCamera(name, 10);
        camera.Follow = &Shovel.GetTransform();
        camera.FollowOffset = offset;
        camera.Damping = damping;
        return camera;
    }

    /// Runs `frames` camera updates with a scaled step `dt` (and the same real step unless given).
    void Step(float dt = kFrame, int frames = 1, float unscaled = -1.0f) {
        for (int i = 0; i < frames; ++i) {
            AdvanceCameras(World, dt, unscaled < 0.0f ? dt : unscaled);
        }
    }

    Scene World;
    SceneObject& Eye = World.CreateObject("Main Camera");
    CameraBrain& Brain = Eye.AddComponent<CameraBrain>();
    SceneObject& Shovel = World.CreateObject("Shovel");
    SceneObject& Rig = World.CreateObject("Cameras");
};

}  // namespace engine::camera::testing

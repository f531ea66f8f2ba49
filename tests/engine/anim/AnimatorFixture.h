#pragma once
// Shared by the animation tests: a scene with one animated object, controllers loaded from JSON text, a
// colour target standing in for UI images and labels, and the shared log capture.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/scene/Assets.h"
#include "support/LogCapture.h"

namespace engine::anim::testing {

/// A component with a colour, like a UI image.
class FakeColorTarget : public SceneComponent, public IColorTarget {
public:
    Color Value{1, 1, 1, 1};
    Color GetAnimatedColor() const override { return Value; }
    void SetAnimatedColor(const Color& c) override { Value = c; }
};

using testing_support::LogCapture;

/// A scene with the object "Root" (children made on demand) and an Animator on it.
class AnimatorFixture : public ::testing::Test {
protected:
    /// Loads `json` as the controller "anim/test" and gives Root an Animator playing it.
    Animator& Make(const std::string& json) {
        _assets.LoadDocuments({{"anim/test", "content/anim/test.json", json}});
        return Attach(*Root);
    }
    /// Loads a document from the shipped content folder.
    void LoadShipped(const std::string& id);
    Animator& Attach(SceneObject& object, const std::string& id = "anim/test") {
        Animator& a = object.AddComponent<Animator>();
        a.Controller = AssetRef<AnimatorController>(id, &_assets.Get<AnimatorController>(id));
        return a;
    }
    SceneObject& Child(const std::string& name, SceneObject* parent = nullptr) {
        return World.CreateObject(name, parent ? parent : Root);
    }
    glm::vec3 Position(const SceneObject& o) const { return o.GetTransform().LocalPosition(); }
    glm::vec3 Scale(const SceneObject& o) const { return o.GetTransform().LocalScale(); }
    float Yaw(const SceneObject& o) const { return EulerFromQuat(o.GetTransform().LocalRotation()).y; }
    /// Steps `a` in frames of `dt` until `done` holds (at most `maxFrames`); returns whether it did.
    template <class Fn>
    bool StepUntil(Animator& a, float dt, Fn&& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            a.Update(dt);
        }
        return done();
    }

    Assets _assets;
    Scene World;
    SceneObject* Root = &World.CreateObject("Root");
};

/// A controller document put together from its parameters, clips, states and transitions.
std::string Controller(const std::string& parameters, const std::string& clips, const std::string& states,
                       const std::string& transitions);

}  // namespace engine::anim::testing

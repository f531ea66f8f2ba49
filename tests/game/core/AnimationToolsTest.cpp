/*
 * Checks the helpers that set, reset and pick animator parameters, using a real Animator bound to
 * a small controller. The fixture loads the controller from JSON, attaches it and rebinds, and
 * each test then calls a helper and reads the parameters back. No animation is stepped, so a
 * trigger stays set until a helper resets it.
 */
#include <gtest/gtest.h>

#include "engine/scene/Assets.h"
#include "game/core/AnimationTools.h"

namespace game {
namespace {

// The defaults matter to the tests: resetting must bring back 1 for DigMultiplier, and Blend
// starts at -1, outside the range 0 to 1, so a helper that wrote nothing would be noticed.
const char* kController = R"({"type": "AnimatorController",
    "parameters": [{"name": "IsDig", "type": "Trigger"}, {"name": "DigIdx", "type": "Int", "default": 0},
                   {"name": "DigMultiplier", "type": "Float", "default": 1}, {"name": "IsIdle", "type": "Bool"},
                   {"name": "Blend", "type": "Float", "default": -1}],
    "states": [{"name": "Idle"}], "defaultState": "Idle"})";

class AnimationToolsFixture : public ::testing::Test {
protected:
    AnimationToolsFixture() {
        _db.LoadDocuments({{"anim/digger", "", kController}});
        engine::SceneObject& object = _scene.CreateObject("Digger");
        _animator = &object.AddComponent<engine::anim::Animator>();
        _animator->Controller = engine::AssetRef<engine::anim::AnimatorController>(
            "anim/digger", &_db.Get<engine::anim::AnimatorController>("anim/digger"));
        // Comes after the controller is assigned, since the animator takes its parameters and
        // their defaults from it.
        _animator->Rebind();
    }

    // Declared before the scene and so destroyed after it: the animator refers to a controller
    // that lives in here.
    engine::Assets _db;
    engine::Scene _scene;
    engine::anim::Animator* _animator = nullptr;
    const int _isDig = engine::anim::Animator::StringToHash("IsDig");
};

TEST_F(AnimationToolsFixture, SetAnimationFiresTheTriggerWithItsVariantOnce) {
    AnimationTools::SetAnimation(*_animator, _isDig, 2, "DigIdx");
    EXPECT_TRUE(_animator->GetBool(_isDig));
    EXPECT_EQ(_animator->GetInteger("DigIdx"), 2);

    // Already set: nothing changes, not even the variant.
    AnimationTools::SetAnimation(*_animator, _isDig, 5, "DigIdx");
    EXPECT_EQ(_animator->GetInteger("DigIdx"), 2);

    // Once the trigger is cleared it can be set again. This time no variant is passed, so DigIdx
    // keeps the 2 from the first call.
    AnimationTools::ResetAnimationTrigger(*_animator, _isDig);
    EXPECT_FALSE(_animator->GetBool(_isDig));
    AnimationTools::SetAnimation(*_animator, _isDig);
    EXPECT_TRUE(_animator->GetBool(_isDig));
    EXPECT_EQ(_animator->GetInteger("DigIdx"), 2);
}

TEST_F(AnimationToolsFixture, ParameterSettersAndReset) {
    AnimationTools::SetAnimationSpeed(*_animator, "DigMultiplier", 2.5f);
    AnimationTools::SetAnimationBool(*_animator, "IsIdle", true);
    AnimationTools::SetAnimationNumber(*_animator, "DigIdx", 4);
    EXPECT_FLOAT_EQ(_animator->GetFloat("DigMultiplier"), 2.5f);
    EXPECT_TRUE(_animator->GetBool("IsIdle"));
    EXPECT_EQ(_animator->GetInteger("DigIdx"), 4);

    // Each parameter was moved away from its default above, so the reset has to restore all three.
    Utility::Animation::ResetAnimator(*_animator);
    EXPECT_FLOAT_EQ(_animator->GetFloat("DigMultiplier"), 1);
    EXPECT_FALSE(_animator->GetBool("IsIdle"));
    EXPECT_EQ(_animator->GetInteger("DigIdx"), 0);
}

TEST_F(AnimationToolsFixture, SetAnimationBlendPicksAnEvenlySpacedPosition) {
    // Repeated because the pick may differ from call to call. Five positions lie 1/4 apart (0,
    // 0.25, 0.5, 0.75 and 1), so four times the value must be a whole number.
    for (int i = 0; i < 40; ++i) {
        Utility::Animation::SetAnimationBlend(*_animator, "Blend", 5);
        float blend = _animator->GetFloat("Blend");
        EXPECT_GE(blend, 0);
        EXPECT_LE(blend, 1);
        EXPECT_FLOAT_EQ(blend * 4, std::round(blend * 4));
    }
    // With a single position there is no gap to divide the range by, and the result must be plain
    // 0.
    Utility::Animation::SetAnimationBlend(*_animator, "Blend", 1);
    EXPECT_FLOAT_EQ(_animator->GetFloat("Blend"), 0);
}

}  // namespace
}  // namespace game

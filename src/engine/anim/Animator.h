#pragma once
// Animation controllers: an Animator component plays the states of an AnimatorController document on its
// object and its descendants, driven by named parameters, and fires the clips' animation events.
//
// The engine advances every active Animator once per frame, after routines and before tweens
// (AdvanceAnimators). UI animators should use UpdateMode UnscaledTime so menus keep animating while the game
// is paused (time scale 0); gameplay animators use Normal (scaled time).
//
// Per update: transitions whose conditions hold start (triggers they use are consumed; a trigger no
// transition uses stays set until used or reset), the current state (and, during a transition, both states)
// advance, exit times reached on the way start their transitions at that moment, then the pose is applied:
// each state's clip curves are sampled and, during a transition, blended by its weight (lerp, slerp for
// rotations, the destination's value for active and stepped curves). A property the playing clips do not
// animate keeps the value it had; one that only the source of a transition animates ends at the value it
// had when the transition began. Finally the events whose times were passed fire, in time order, on the
// components of the Animator's own object that registered them (RegisterAnimationEvent), enabled or not;
// an exception from one is logged and the rest still run. An event at time 0 fires on the first update
// that advances its state.
//
// An inactive or disabled Animator does not advance. Its parameters and its state are kept, so after
// re-activation it carries on from where it was (a screen that finished hiding is still in "Hide").
// Targets (paths, colour components) are looked up on the first update, after re-activation and on Rebind,
// and again when one of them has been destroyed.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationEventRegistry.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneComponent.h"

namespace engine::anim {

/// Which clock advances an Animator: scaled game time, or real time that goes on while the game is paused.
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// A snapshot of a playing state.
struct AnimatorStateInfo {
    std::string Name;
    int NameHash = 0;
    /// Play time over clip length; keeps growing past 1 (whole loops played, or how long a clip has held).
    float NormalizedTime = 0;
    /// Clip length in seconds (1 for a state without a clip).
    float Length = 0;
    /// Effective play speed: state speed times its speed parameter times the Animator's speed.
    float Speed = 0;
    bool Loop = false;

    bool IsName(std::string_view name) const { return Name == name; }
};

/// Plays an AnimatorController on its object (content name "Animator", fields Controller, UpdateMode,
/// Speed). Only layer 0 exists; the layer arguments mirror the usual animator interface.
class Animator : public SceneComponent {
public:
    AssetRef<AnimatorController> Controller;
    AnimatorUpdateMode UpdateMode = AnimatorUpdateMode::Normal;
    /// Multiplies the play speed of every state.
    float Speed = 1;

    Animator();
    /// Copies the authored fields; the copy starts fresh in the default state.
    Animator(const Animator& other);
    ~Animator() override;

    /// The stable id of a parameter or state name (32-bit FNV-1a).
    static int StringToHash(std::string_view name);

    /// Parameter access by name or hash. Unknown names and wrong types are ignored with one warning each.
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    /// Sets a trigger; it stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    /// Whether the controller has a parameter of this name.
    bool HasParameter(std::string_view name) const;

    /// A transition is running on the layer.
    bool IsInTransition(int layer = 0) const;
    /// The current state's name; during a transition the source, the destination once it ended. Empty
    /// without a controller.
    std::string CurrentStateName(int layer = 0) const;
    /// The current state (see CurrentStateName).
    AnimatorStateInfo GetCurrentStateInfo(int layer = 0) const;
    /// The destination of the running transition (empty Name when none).
    AnimatorStateInfo GetNextStateInfo(int layer = 0) const;

    /// Jumps to a state at a normalised time, cutting off any transition; takes effect on the next update.
    void Play(std::string_view stateName, float normalizedTime = 0);
    void Play(int stateHash, float normalizedTime = 0);
    /// Back to the default state with every parameter at its default, and the pose of the default state's
    /// start applied now.
    void Rebind();

    using SceneComponent::Update;
    /// Advances by `deltaTime` seconds, applies the pose, then fires the events passed. Does nothing while
    /// the Animator is not active and enabled.
    void Update(float deltaTime);

    void Awake() override;
    void OnEnable() override;

private:
    class Runtime;
    Runtime& Ready() const;

    mutable std::unique_ptr<Runtime> _runtime;
};

/// Advances every active Animator of the scene in scene order with the scaled or unscaled delta its
/// UpdateMode asks for. The engine calls it once per frame.
void AdvanceAnimators(Scene& scene, float scaledDelta, float unscaledDelta);

}  // namespace engine::anim

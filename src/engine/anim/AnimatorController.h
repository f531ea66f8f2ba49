#pragma once
// An animator controller document ("type": "AnimatorController" under content/): parameters, clips with
// curves and events, the states of its one layer and the transitions between them.
//
//     {"type": "AnimatorController",
//      "parameters": [{"name": "IsShow", "type": "Bool", "default": false}],
//      "clips": {"Show": {"length": 0.25, "loop": false,
//                         "curves": [{"path": "", "property": "alpha", "includeChildren": true,
//                                     "keys": [[0, 0], {"time": 0.25, "value": 1, "ease": "OutQuad"}]}],
//                         "events": [{"time": 0.25, "function": "OnShown", "string": "menu"}]}},
//      "states": [{"name": "Hide", "clip": "Hide"}, {"name": "Show", "clip": "Show", "speed": 1}],
//      "defaultState": "Hide",
//      "transitions": [{"from": "Hide", "to": "Show", "duration": 0.05,
//                       "conditions": [{"parameter": "IsShow", "mode": "If"}]}]}
//
// Curves: "path" is relative to the animator's object ("" = itself, "Panel/Icon" = a descendant);
// "property" is localPosition, localRotation (Euler degrees), localScale (vec3 or a uniform number), active
// (bool, always stepped), color (RGBA, "#RRGGBBAA" or [r, g, b, a]) or alpha. Colour and alpha go to every
// IColorTarget component of the object, and with "includeChildren" to those of its whole subtree. Keys are
// [time, value] or {"time", "value", "ease"}; a key's ease shapes the segment up to the next key and
// defaults to the curve's "interpolation" (an ease name, Linear when absent; "Stepped" holds each key).
// A clip's length defaults to its last key or event time.
//
// States: "clip" names an entry of "clips" (or is an inline clip object; empty or missing = no motion, a
// one-second state); "speed" scales play, "speedParameter" names a Float parameter that multiplies it.
// The default state is the first unless "defaultState" says otherwise.
//
// Transitions: "from" a state or "Any"; "conditions" (Bool: If / IfNot; Trigger: If; Int and Float:
// Greater / Less / Equals / NotEqual with "threshold"); "hasExitTime" with "exitTime" (giving an exit time
// turns it on; normalised time of the source state: below 1 it is reached once per loop, from 1 on once the
// state has played that far); "duration" in seconds, or in normalised time of the source with
// "normalizedDuration"; "offset" (the normalised time the destination starts at); "canInterrupt" (the
// transition may start while another one runs, cutting it off and blending from the pose reached so far;
// while a transition runs only Any-state transitions and those leaving its destination are looked at, and
// only those with this flag); "canTransitionToSelf" (Any-state transitions only: whether it may restart the
// state it leads to, off by default). A transition needs a condition or an exit time. Triggers are consumed
// by the transition that starts through them.

#include <glm/vec4.hpp>

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimationEventRegistry.h"
#include "engine/anim/CurveEase.h"
#include "engine/scene/Assets.h"

namespace engine::anim {

enum class AnimatorParameterType { Bool, Int, Float, Trigger };
/// "Bool", "Int", "Float" or "Trigger".
const char* ParameterTypeName(AnimatorParameterType type);

/// A parameter of the controller and its default value (Bool and Trigger use `DefaultBool`).
struct AnimatorParameter {
    std::string Name;
    int Hash = 0;
    AnimatorParameterType Type = AnimatorParameterType::Bool;
    bool DefaultBool = false;
    int DefaultInt = 0;
    float DefaultFloat = 0;
};

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active, Color, Alpha };

/// One animated target of the controller: an object path, a property and, for colour and alpha, whether the
/// whole subtree is coloured. Every clip's curves refer to these by index.
struct AnimationBinding {
    std::string Path;
    AnimatedProperty Property = AnimatedProperty::LocalPosition;
    bool IncludeChildren = false;
};

/// A key of a curve. Values are vec4s whatever the property (vec3 in xyz, a number or bool in x, RGBA);
/// `Ease` shapes the segment from this key to the next.
struct AnimationKey {
    float Time = 0;
    glm::vec4 Value{0.0f};
    CurveEase Ease = CurveEase::Linear;
};

/// The keys of one binding in one clip.
struct AnimationCurve {
    int Binding = -1;
    std::vector<AnimationKey> Keys;
    /// Every segment is stepped (active curves always are): blends take the destination's value.
    bool Stepped = false;

    /// The value at clip time `time` (held before the first and after the last key).
    glm::vec4 Evaluate(float time) const;
};

/// An event of a clip: at `Time` the operation `Function` is called with the authored arguments.
struct AnimationEventKey {
    float Time = 0;
    std::string Function;
    AnimationEventArgs Args;
};

/// A clip: length, looping, curves and events (events sorted by time).
struct AnimationClip {
    std::string Name;
    float Length = 0;
    bool Loop = false;
    std::vector<AnimationCurve> Curves;
    std::vector<AnimationEventKey> Events;
    /// Curve index of each controller binding, -1 where the clip does not animate it.
    std::vector<int> CurveOfBinding;

    const AnimationCurve* CurveFor(int binding) const {
        int c = CurveOfBinding[binding];
        return c < 0 ? nullptr : &Curves[c];
    }
};

/// A state of layer 0.
struct AnimatorState {
    std::string Name;
    int Hash = 0;
    int Clip = -1;
    float Speed = 1;
    int SpeedParameter = -1;
    /// Indices into the controller's transitions that leave this state, in authored order.
    std::vector<int> Transitions;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int Parameter = -1;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0;
};

/// A transition; `From` is -1 for the Any state.
struct AnimatorTransition {
    int From = -1;
    int To = -1;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1;
    float Duration = 0;
    bool NormalizedDuration = false;
    float Offset = 0;
    bool CanInterrupt = false;
    bool CanTransitionToSelf = false;
};

/// The loaded controller document, shared by every Animator that uses it.
class AnimatorController : public Asset {
public:
    std::string Description;
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimationBinding> Bindings;
    std::vector<AnimationClip> Clips;
    std::vector<AnimatorState> States;
    std::vector<AnimatorTransition> Transitions;
    /// Transitions from the Any state, in authored order.
    std::vector<int> AnyTransitions;
    int DefaultState = 0;

    /// Index of the parameter / state with this hash or name, or -1.
    int FindParameter(int hash) const;
    int FindState(int hash) const;
    int FindState(std::string_view name) const;

    /// Reads the document; every error goes through `ctx.Fail`, naming the file and field.
    void Read(const Json& document, ReadContext& ctx);
    /// True the first time `key` is seen (warn-once bookkeeping shared by the controller's animators).
    bool FirstTime(const std::string& key) const;

private:
    mutable std::mutex _warnedLock;
    mutable std::unordered_set<std::string> _warned;
};

}  // namespace engine::anim

/*
 * Turns an AnimatorController document into index-linked tables and evaluates the curves stored in
 * them. The reader walks the JSON in dependency order (parameters, clips, states, default state,
 * transitions), so each name is resolved to an index in a list that is already filled. Property
 * bindings are shared by the whole controller and grow while clips are read, including clips
 * written inline in a state. The context's field path follows the member being read so that a
 * failure can name its place, and the code relies on Fail not returning: the lines after it use
 * the value that was just checked.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <initializer_list>

#include "engine/anim/Animator.h"

namespace engine::anim {
namespace {

// Sets the field path for the scope of one member and puts the previous one back.
class FieldScope {
public:
    // The path argument is built before the constructor runs, so a call with Join(ctx.FieldPath,
    // ...) still sees the outer path, which is then saved here. Scopes have to end in reverse
    // order of creation, as nested blocks do, or the wrong path comes back.
    FieldScope(ReadContext& ctx, std::string path) : _ctx(ctx), _saved(ctx.FieldPath) {
        _ctx.FieldPath = std::move(path);
    }
    // Also runs while an exception unwinds, so the path is already restored when an outer handler
    // runs. An error message therefore has to take the path at the moment it is raised.
    ~FieldScope() { _ctx.FieldPath = std::move(_saved); }
    // A copy would put the saved path back a second time, at another moment.
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& _ctx;
    std::string _saved;
};

// An empty base is the document root: Join of an empty base and "states" gives "states" without a
// leading dot, while "clips.walk" and "length" give "clips.walk.length".
std::string Join(const std::string& base, std::string_view member) {
    return base.empty() ? std::string(member) : base + "." + std::string(member);
}
// The base is the path of the list itself, so "states" and 2 give "states[2]".
std::string Index(const std::string& base, size_t i) {
    return base + "[" + std::to_string(i) + "]";
}

void RequireObject(const Json& v, ReadContext& ctx) {
    if (!v.is_object()) {
        detail::Expected(v, "an object", ctx);
    }
}

// Rejects a misspelt member instead of silently dropping it, with the member's own name at the end
// of the reported path. Callers run RequireObject first, because key() needs an object to iterate.
void CheckMembers(const Json& object, std::initializer_list<std::string_view> allowed, ReadContext& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            FieldScope scope(ctx, Join(ctx.FieldPath, it.key()));
            ctx.Fail("unknown member");
        }
    }
}

// Reads an optional member with the reflection codecs; `out` keeps its value when the member is absent.
template <class T>
bool Optional(const Json& object, std::string_view key, T& out, ReadContext& ctx) {
    // Only absence counts as not given: a member that is present with null still goes to the
    // codec.
    auto it = object.find(key);
    if (it == object.end()) {
        return false;
    }
    FieldScope scope(ctx, Join(ctx.FieldPath, key));
    Codec<T>::Read(*it, out, ctx);
    return true;
}

// Goes through Optional, so both report the same path for a bad value. The failure for an absent
// member is raised under the path the member would have had.
template <class T>
T Required(const Json& object, std::string_view key, ReadContext& ctx) {
    T out{};
    if (!Optional(object, key, out, ctx)) {
        FieldScope scope(ctx, Join(ctx.FieldPath, key));
        ctx.Fail("missing");
    }
    return out;
}

struct PropertyName {
    std::string_view Name;
    AnimatedProperty Property;
};
constexpr PropertyName kProperties[] = {
    {"localPosition", AnimatedProperty::LocalPosition},
    {"localRotation", AnimatedProperty::LocalRotation},
    {"localScale", AnimatedProperty::LocalScale},
    {"active", AnimatedProperty::Active},
    {"color", AnimatedProperty::Color},
    {"alpha", AnimatedProperty::Alpha},
};

// Packs every kind of property value into one vec4, so that a curve needs a single key type.
// Unused components are 0, and a rotation stays the three authored numbers; nothing is turned into
// a quaternion here.
glm::vec4 ReadKeyValue(const Json& v, AnimatedProperty property, ReadContext& ctx) {
    switch (property) {
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalRotation: {
            glm::vec3 p;
            Codec<glm::vec3>::Read(v, p, ctx);
            return {p, 0.0f};
        }
        case AnimatedProperty::LocalScale: {
            // A single number is a uniform scale: 2 becomes (2, 2, 2, 0).
            if (v.is_number()) {
                return glm::vec4(glm::vec3(v.get<float>()), 0.0f);
            }
            glm::vec3 s;
            Codec<glm::vec3>::Read(v, s, ctx);
            return {s, 0.0f};
        }
        case AnimatedProperty::Active: {
            bool b = false;
            Codec<bool>::Read(v, b, ctx);
            // The flag travels in x as 1 or 0 like any other curve value.
            return {b ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f};
        }
        case AnimatedProperty::Color: {
            Color c;
            Codec<Color>::Read(v, c, ctx);
            return c.ToVec4();
        }
        case AnimatedProperty::Alpha: {
            float a = 0;
            Codec<float>::Read(v, a, ctx);
            return {a, 0.0f, 0.0f, 0.0f};
        }
    }
    return {};
}

// Matches the name through CurveEaseFromName, and the message lists the accepted names. The
// dereference at the end depends on Fail having left the function for an unknown name.
CurveEase ReadEase(const Json& v, ReadContext& ctx) {
    std::string name;
    Codec<std::string>::Read(v, name, ctx);
    auto ease = CurveEaseFromName(name);
    if (!ease) {
        ctx.Fail("unknown ease '" + name + "' (expected one of " + std::string(CurveEaseNames()) + ")");
    }
    return *ease;
}

// Fills one controller from one document. It keeps no state of its own besides the two references,
// so both objects must outlive it; partial results go straight into the controller and stay there
// if reading fails midway.
class ControllerReader {
public:
    ControllerReader(AnimatorController& c, ReadContext& ctx) : _c(c), _ctx(ctx) {}

    void Read(const Json& doc) {
        RequireObject(doc, _ctx);
        // "type" is accepted but not read here.
        CheckMembers(doc,
                     {"type", "description", "parameters", "clips", "states", "defaultState", "transitions"},
                     _ctx);
        Optional(doc, "description", _c.Description, _ctx);
        if (auto it = doc.find("parameters"); it != doc.end()) {
            ReadParameters(*it);
        }
        if (auto it = doc.find("clips"); it != doc.end()) {
            ReadClips(*it);
        }
        auto states = doc.find("states");
        {
            FieldScope scope(_ctx, "states");
            if (states == doc.end()) {
                // Must not return, since the next statement dereferences the iterator that was
                // found to be the end.
                _ctx.Fail("missing (a controller needs at least one state)");
            }
            ReadStates(*states);
        }
        // Builds each clip's table from binding index to curve index, -1 where the clip does not
        // animate the binding. It has to wait until the states are read, because their inline
        // clips can add bindings and every table needs the final size. With three bindings and
        // curves on bindings 2 and 0, the table is {1, -1, 0}.
        for (auto& clip : _c.Clips) {
            clip.CurveOfBinding.assign(_c.Bindings.size(), -1);
            for (size_t i = 0; i < clip.Curves.size(); ++i) {
                clip.CurveOfBinding[clip.Curves[i].Binding] = static_cast<int>(i);
            }
        }
        // Without "defaultState" the first state is the default; ReadStates has already refused an
        // empty list, so index 0 exists.
        _c.DefaultState = 0;
        if (doc.contains("defaultState")) {
            std::string name = Required<std::string>(doc, "defaultState", _ctx);
            FieldScope scope(_ctx, "defaultState");
            _c.DefaultState = _c.FindState(name);
            if (_c.DefaultState < 0) {
                _ctx.Fail("unknown state '" + name + "'");
            }
        }
        if (auto it = doc.find("transitions"); it != doc.end()) {
            FieldScope scope(_ctx, "transitions");
            if (!it->is_array()) {
                detail::Expected(*it, "an array of transitions", _ctx);
            }
            for (size_t i = 0; i < it->size(); ++i) {
                // Index gets the full path from the root because "transitions" is a top-level
                // member; joining it to the current path would name the list twice.
                FieldScope item(_ctx, Index("transitions", i));
                ReadTransition((*it)[i]);
            }
        }
    }

private:
    // Runs before clips and states, since speed parameters and conditions look parameters up in
    // the list built here. A parameter's position in the list becomes its index, so entries are
    // only appended.
    void ReadParameters(const Json& list) {
        FieldScope scope(_ctx, "parameters");
        if (!list.is_array()) {
            detail::Expected(list, "an array of parameters", _ctx);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            FieldScope item(_ctx, Index("parameters", i));
            const Json& p = list[i];
            RequireObject(p, _ctx);
            CheckMembers(p, {"name", "type", "default"}, _ctx);
            AnimatorParameter param;
            param.Name = Required<std::string>(p, "name", _ctx);
            std::string type = Required<std::string>(p, "type", _ctx);
            {
                FieldScope field(_ctx, Join(_ctx.FieldPath, "name"));
                if (param.Name.empty()) {
                    _ctx.Fail("a parameter needs a name");
                }
                for (const auto& other : _c.Parameters) {
                    if (other.Name == param.Name) {
                        _ctx.Fail("a second parameter '" + param.Name + "'");
                    }
                    // Parameters are found by hash alone, so two names with one hash could not be
                    // told apart. Equal names are tested first because they also share a hash and
                    // deserve the clearer message.
                    if (other.Hash == Animator::StringToHash(param.Name)) {
                        _ctx.Fail("parameters '" + other.Name + "' and '" + param.Name + "' share a hash");
                    }
                }
            }
            param.Hash = Animator::StringToHash(param.Name);
            {
                FieldScope field(_ctx, Join(_ctx.FieldPath, "type"));
                if (type == "Bool") {
                    param.Type = AnimatorParameterType::Bool;
                } else if (type == "Int") {
                    param.Type = AnimatorParameterType::Int;
                } else if (type == "Float") {
                    param.Type = AnimatorParameterType::Float;
                } else if (type == "Trigger") {
                    param.Type = AnimatorParameterType::Trigger;
                } else {
                    _ctx.Fail("unknown parameter type '" + type + "' (expected Bool, Int, Float or Trigger)");
                }
            }
            // The type decides which codec reads "default", so a Float parameter with a default of
            // true is handed to the float codec. An absent default leaves the parameter's initial
            // value.
            switch (param.Type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    Optional(p, "default", param.DefaultBool, _ctx);
                    break;
                case AnimatorParameterType::Int:
                    Optional(p, "default", param.DefaultInt, _ctx);
                    break;
                case AnimatorParameterType::Float:
                    Optional(p, "default", param.DefaultFloat, _ctx);
                    break;
            }
            _c.Parameters.push_back(std::move(param));
        }
    }

    void ReadClips(const Json& clips) {
        FieldScope scope(_ctx, "clips");
        if (!clips.is_object()) {
            detail::Expected(clips, "an object of clips by name", _ctx);
        }
        for (auto it = clips.begin(); it != clips.end(); ++it) {
            // The key goes into the path before the check for an empty name, so clip errors point
            // at "clips." plus the name.
            FieldScope item(_ctx, "clips." + it.key());
            if (it.key().empty()) {
                _ctx.Fail("a clip needs a name");
            }
            ReadClip(it.value(), it.key());
        }
    }

    // Reads one clip, either from "clips" or inline from a state, appends it to the controller and
    // returns its index. The clip is built locally and added last, so a state never refers to a
    // half-read one; the bindings its curves need are added to the controller on the way.
    int ReadClip(const Json& j, std::string name) {
        RequireObject(j, _ctx);
        CheckMembers(j, {"length", "loop", "curves", "events"}, _ctx);
        AnimationClip clip;
        clip.Name = std::move(name);
        bool hasLength = Optional(j, "length", clip.Length, _ctx);
        Optional(j, "loop", clip.Loop, _ctx);
        // Collects the latest key or event time of the clip; ReadCurve raises it through a
        // reference, the event loop directly.
        float lastTime = 0;
        // Saved because the scopes below change the current path. Joining "curves" to that changed
        // path would give "clips.walk.curves.curves[0]" instead of "clips.walk.curves[0]".
        std::string base = _ctx.FieldPath;
        if (auto curves = j.find("curves"); curves != j.end()) {
            FieldScope scope(_ctx, Join(base, "curves"));
            if (!curves->is_array()) {
                detail::Expected(*curves, "an array of curves", _ctx);
            }
            for (size_t i = 0; i < curves->size(); ++i) {
                FieldScope item(_ctx, Index(Join(base, "curves"), i));
                clip.Curves.push_back(ReadCurve((*curves)[i], clip, lastTime));
            }
        }
        if (auto events = j.find("events"); events != j.end()) {
            FieldScope scope(_ctx, Join(base, "events"));
            if (!events->is_array()) {
                detail::Expected(*events, "an array of events", _ctx);
            }
            for (size_t i = 0; i < events->size(); ++i) {
                FieldScope item(_ctx, Index(Join(base, "events"), i));
                const Json& e = (*events)[i];
                RequireObject(e, _ctx);
                CheckMembers(e, {"time", "function", "string", "int", "float"}, _ctx);
                AnimationEventKey key;
                key.Time = Required<float>(e, "time", _ctx);
                key.Function = Required<std::string>(e, "function", _ctx);
                Optional(e, "string", key.Args.String, _ctx);
                Optional(e, "int", key.Args.Int, _ctx);
                Optional(e, "float", key.Args.Float, _ctx);
                if (key.Time < 0) {
                    FieldScope field(_ctx, Join(_ctx.FieldPath, "time"));
                    _ctx.Fail("event times start at 0");
                }
                if (key.Function.empty()) {
                    FieldScope field(_ctx, Join(_ctx.FieldPath, "function"));
                    _ctx.Fail("an event needs a function name");
                }
                // The arguments carry their own copy of name and time, and it has to be taken
                // before the key is moved into the list.
                key.Args.Function = key.Function;
                key.Args.Time = key.Time;
                lastTime = std::max(lastTime, key.Time);
                clip.Events.push_back(std::move(key));
            }
        }
        // A given length may exceed the last key or event, which leaves a hold at the end, but may
        // not cut one off: a key at 1.5 in a clip of length 1 fails.
        if (hasLength) {
            FieldScope field(_ctx, Join(base, "length"));
            if (clip.Length <= 0) {
                _ctx.Fail("a clip's length must be positive");
            }
            if (lastTime > clip.Length) {
                _ctx.Fail("a key or event lies beyond the clip's length");
            }
        } else {
            // Without a length the clip ends at its last key or event. Keys at 0 and 0.5 with an
            // event at 0.8 give 0.8, while a lone key at 0 gives no usable length and fails below.
            clip.Length = lastTime;
            if (clip.Length <= 0) {
                FieldScope field(_ctx, Join(base, "length"));
                _ctx.Fail("missing (the clip has no key or event after 0 to take it from)");
            }
        }
        // Events may be authored in any order. The stable sort keeps those with equal times in
        // document order.
        std::stable_sort(
            clip.Events.begin(), clip.Events.end(),
            [](const AnimationEventKey& a, const AnimationEventKey& b) { return a.Time < b.Time; });
        // Clips are referred to by index, which stays valid when the vector grows; a pointer or
        // reference would not.
        _c.Clips.push_back(std::move(clip));
        return static_cast<int>(_c.Clips.size()) - 1;
    }

    // Receives the clip as read so far, to find a second curve for the same target, and raises
    // lastTime with each key. Keys come back non-empty and in time order, which Evaluate depends
    // on.
    AnimationCurve ReadCurve(const Json& j, const AnimationClip& clip, float& lastTime) {
        RequireObject(j, _ctx);
        CheckMembers(j, {"path", "property", "includeChildren", "interpolation", "keys"}, _ctx);
        AnimationBinding binding;
        Optional(j, "path", binding.Path, _ctx);
        std::string property = Required<std::string>(j, "property", _ctx);
        {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "property"));
            auto found = std::find_if(std::begin(kProperties), std::end(kProperties),
                                      [&](const PropertyName& p) { return p.Name == property; });
            if (found == std::end(kProperties)) {
                _ctx.Fail("unknown property '" + property +
                          "' (expected localPosition, localRotation, localScale, active, color or alpha)");
            }
            binding.Property = found->Property;
        }
        // Writing includeChildren as false is accepted for every property; only true is limited to
        // color and alpha.
        if (Optional(j, "includeChildren", binding.IncludeChildren, _ctx) && binding.IncludeChildren &&
            binding.Property != AnimatedProperty::Color && binding.Property != AnimatedProperty::Alpha) {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "includeChildren"));
            _ctx.Fail("only color and alpha curves can include children");
        }
        AnimationCurve curve;
        // Curves of different clips on the same target get the same index, so comparing indices is
        // enough to find a duplicate within this clip. Two curves that differ in includeChildren
        // count as different bindings.
        curve.Binding = BindingIndex(binding);
        for (const auto& other : clip.Curves) {
            if (other.Binding == curve.Binding) {
                _ctx.Fail("the clip animates '" + property + "' of '" + binding.Path + "' twice");
            }
        }
        // Applies to keys without an ease of their own. A key's ease shapes the segment from that
        // key to the next one.
        CurveEase defaultEase = CurveEase::Linear;
        if (auto it = j.find("interpolation"); it != j.end()) {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "interpolation"));
            defaultEase = ReadEase(*it, _ctx);
        }
        // An on/off value has nothing between its two ends, so the loop below makes every key of
        // such a curve stepped, even one that names another ease.
        bool stepped = binding.Property == AnimatedProperty::Active;
        auto keys = j.find("keys");
        std::string keysPath = Join(_ctx.FieldPath, "keys");
        FieldScope scope(_ctx, keysPath);
        if (keys == j.end()) {
            _ctx.Fail("missing");
        }
        if (!keys->is_array() || keys->empty()) {
            detail::Expected(*keys, "a non-empty array of keys", _ctx);
        }
        for (size_t i = 0; i < keys->size(); ++i) {
            FieldScope item(_ctx, Index(keysPath, i));
            const Json& k = (*keys)[i];
            AnimationKey key;
            key.Ease = defaultEase;
            // The short form has no place for an ease and so takes the curve's default.
            if (k.is_array() && k.size() == 2) {
                Codec<float>::Read(k[0], key.Time, _ctx);
                key.Value = ReadKeyValue(k[1], binding.Property, _ctx);
            } else if (k.is_object()) {
                CheckMembers(k, {"time", "value", "ease"}, _ctx);
                key.Time = Required<float>(k, "time", _ctx);
                auto value = k.find("value");
                FieldScope field(_ctx, Join(_ctx.FieldPath, "value"));
                if (value == k.end()) {
                    _ctx.Fail("missing");
                }
                key.Value = ReadKeyValue(*value, binding.Property, _ctx);
                if (auto ease = k.find("ease"); ease != k.end()) {
                    // The scope for "value" is still open here, so the path is rebuilt from
                    // keysPath; joining to the current one would report "keys[0].value.ease".
                    FieldScope easeField(_ctx, Join(Index(keysPath, i), "ease"));
                    key.Ease = ReadEase(*ease, _ctx);
                }
            } else {
                detail::Expected(k, "a key [time, value] or {\"time\", \"value\", \"ease\"}", _ctx);
            }
            if (key.Time < 0) {
                _ctx.Fail("key times start at 0");
            }
            // Equal times are allowed and make a jump: with keys at 1 of value 10 and then 20, the
            // curve arrives at 10 and goes on from 20.
            if (!curve.Keys.empty() && key.Time < curve.Keys.back().Time) {
                _ctx.Fail("keys must be in time order");
            }
            if (stepped) {
                key.Ease = CurveEase::Stepped;
            }
            lastTime = std::max(lastTime, key.Time);
            curve.Keys.push_back(key);
        }
        // A single key holds its value; several are stepped when every segment up to the last key is.
        curve.Stepped = curve.Keys.size() == 1
                            ? defaultEase == CurveEase::Stepped || stepped
                            : std::all_of(curve.Keys.begin(), curve.Keys.end() - 1,
                                          [](const AnimationKey& k) { return k.Ease == CurveEase::Stepped; });
        return curve;
    }

    // Finds or adds the binding with the same path, property and includeChildren. Indices already
    // stored in curves stay valid because entries are never removed or reordered.
    int BindingIndex(const AnimationBinding& b) {
        for (size_t i = 0; i < _c.Bindings.size(); ++i) {
            const auto& o = _c.Bindings[i];
            if (o.Path == b.Path && o.Property == b.Property && o.IncludeChildren == b.IncludeChildren) {
                return static_cast<int>(i);
            }
        }
        _c.Bindings.push_back(b);
        return static_cast<int>(_c.Bindings.size()) - 1;
    }

    // A state's position in this list is its index for transitions and the default state.
    // Transitions are read later, so they may name states in any order.
    void ReadStates(const Json& list) {
        if (!list.is_array() || list.empty()) {
            detail::Expected(list, "a non-empty array of states", _ctx);
        }
        for (size_t i = 0; i < list.size(); ++i) {
            FieldScope item(_ctx, Index("states", i));
            const Json& s = list[i];
            RequireObject(s, _ctx);
            CheckMembers(s, {"name", "clip", "speed", "speedParameter"}, _ctx);
            AnimatorState state;
            state.Name = Required<std::string>(s, "name", _ctx);
            state.Hash = Animator::StringToHash(state.Name);
            {
                FieldScope field(_ctx, Join(_ctx.FieldPath, "name"));
                // "Any" is reserved: a transition from "Any" has no source state, so a state of
                // that name could not be used as a source.
                if (state.Name.empty() || state.Name == "Any") {
                    _ctx.Fail("a state needs a name other than 'Any'");
                }
                for (const auto& other : _c.States) {
                    if (other.Name == state.Name) {
                        _ctx.Fail("a second state '" + state.Name + "'");
                    }
                    if (other.Hash == state.Hash) {
                        _ctx.Fail("states '" + other.Name + "' and '" + state.Name + "' share a hash");
                    }
                }
            }
            if (auto clip = s.find("clip"); clip != s.end()) {
                FieldScope field(_ctx, Join(_ctx.FieldPath, "clip"));
                if (clip->is_object()) {
                    // The inline clip takes the state's name and joins the common list, where
                    // later states can refer to it by that name.
                    state.Clip = ReadClip(*clip, state.Name);
                } else if (clip->is_string()) {
                    std::string name = clip->get<std::string>();
                    // An empty name, like null below, leaves the state without a clip.
                    if (!name.empty()) {
                        // The first match wins, so an entry from "clips" comes before an inline
                        // clip of the same name, which is appended later.
                        auto found = std::find_if(_c.Clips.begin(), _c.Clips.end(),
                                                  [&](const AnimationClip& c) { return c.Name == name; });
                        if (found == _c.Clips.end()) {
                            _ctx.Fail("unknown clip '" + name + "'");
                        }
                        state.Clip = static_cast<int>(found - _c.Clips.begin());
                    }
                } else if (!clip->is_null()) {
                    detail::Expected(*clip, "a clip name or an inline clip", _ctx);
                }
            }
            Optional(s, "speed", state.Speed, _ctx);
            std::string speedParameter;
            // An empty string counts as no speed parameter.
            if (Optional(s, "speedParameter", speedParameter, _ctx) && !speedParameter.empty()) {
                FieldScope field(_ctx, Join(_ctx.FieldPath, "speedParameter"));
                state.SpeedParameter = _c.FindParameter(Animator::StringToHash(speedParameter));
                if (state.SpeedParameter < 0) {
                    _ctx.Fail("unknown parameter '" + speedParameter + "'");
                }
                // The type test indexes the list with the result of the search, so the check for
                // -1 has to come first.
                if (_c.Parameters[state.SpeedParameter].Type != AnimatorParameterType::Float) {
                    _ctx.Fail("speed parameter '" + speedParameter + "' is not a Float");
                }
            }
            _c.States.push_back(std::move(state));
        }
    }

    // Resolves both ends to state indices and files the transition under its source. All states
    // must have been read, and the lists keep document order.
    void ReadTransition(const Json& t) {
        RequireObject(t, _ctx);
        CheckMembers(t,
                     {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "normalizedDuration",
                      "offset", "canInterrupt", "canTransitionToSelf"},
                     _ctx);
        AnimatorTransition tr;
        std::string from = Required<std::string>(t, "from", _ctx);
        std::string to = Required<std::string>(t, "to", _ctx);
        // For "Any" the initial value of From stays as it is; the tests below take a negative From
        // to mean any state.
        if (from != "Any") {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "from"));
            tr.From = _c.FindState(from);
            if (tr.From < 0) {
                _ctx.Fail("unknown state '" + from + "'");
            }
        }
        {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "to"));
            tr.To = _c.FindState(to);
            if (tr.To < 0) {
                _ctx.Fail("unknown state '" + to + "'");
            }
        }
        // Giving an exit time switches it on unless "hasExitTime" says otherwise, which is why
        // that member is read second. An exitTime of 0.9 alone gives true; with hasExitTime false
        // it gives false, and the transition then needs a condition.
        bool exitGiven = Optional(t, "exitTime", tr.ExitTime, _ctx);
        tr.HasExitTime = exitGiven;
        Optional(t, "hasExitTime", tr.HasExitTime, _ctx);
        Optional(t, "duration", tr.Duration, _ctx);
        Optional(t, "normalizedDuration", tr.NormalizedDuration, _ctx);
        Optional(t, "offset", tr.Offset, _ctx);
        Optional(t, "canInterrupt", tr.CanInterrupt, _ctx);
        // Fails for a named source even when the value is false, because the member itself has no
        // meaning there.
        if (Optional(t, "canTransitionToSelf", tr.CanTransitionToSelf, _ctx) && tr.From >= 0) {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "canTransitionToSelf"));
            _ctx.Fail("only transitions from Any choose whether they restart their state");
        }
        // Puts the member's name on the path only when the test fails. The tests also run on
        // values left at their initial setting.
        auto check = [&](std::string_view field, bool ok, const char* what) {
            if (!ok) {
                FieldScope scope(_ctx, Join(_ctx.FieldPath, field));
                _ctx.Fail(what);
            }
        };
        // There is no upper bound, so 1.5 is accepted, whereas the offset must lie within one pass
        // of the clip.
        check("exitTime", tr.ExitTime >= 0, "exit time must not be negative");
        check("duration", tr.Duration >= 0, "duration must not be negative");
        check("offset", tr.Offset >= 0 && tr.Offset <= 1, "offset is a normalised time in 0..1");

        if (auto conditions = t.find("conditions"); conditions != t.end()) {
            std::string base = Join(_ctx.FieldPath, "conditions");
            FieldScope scope(_ctx, base);
            if (!conditions->is_array()) {
                detail::Expected(*conditions, "an array of conditions", _ctx);
            }
            for (size_t i = 0; i < conditions->size(); ++i) {
                FieldScope item(_ctx, Index(base, i));
                tr.Conditions.push_back(ReadCondition((*conditions)[i]));
            }
        }
        // Such a transition would have nothing to start it or hold it back.
        if (tr.Conditions.empty() && !tr.HasExitTime) {
            _ctx.Fail("a transition needs a condition or an exit time");
        }
        // Taken before the push at the end, so it is the position the transition is about to get.
        int index = static_cast<int>(_c.Transitions.size());
        if (tr.From < 0) {
            _c.AnyTransitions.push_back(index);
        } else {
            _c.States[tr.From].Transitions.push_back(index);
        }
        _c.Transitions.push_back(std::move(tr));
    }

    // Checks a condition against its parameter's type, so that a mode and a threshold in the
    // result fit the parameter it points to.
    AnimatorCondition ReadCondition(const Json& c) {
        RequireObject(c, _ctx);
        CheckMembers(c, {"parameter", "mode", "threshold"}, _ctx);
        AnimatorCondition cond;
        std::string name = Required<std::string>(c, "parameter", _ctx);
        {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "parameter"));
            cond.Parameter = _c.FindParameter(Animator::StringToHash(name));
            if (cond.Parameter < 0) {
                _ctx.Fail("unknown parameter '" + name + "'");
            }
        }
        const AnimatorParameter& param = _c.Parameters[cond.Parameter];
        bool numeric = param.Type == AnimatorParameterType::Int || param.Type == AnimatorParameterType::Float;
        // A Bool or Trigger condition may leave out the mode and then means If.
        std::string mode = numeric ? "" : "If";
        Optional(c, "mode", mode, _ctx);
        struct ModeName {
            std::string_view Name;
            ConditionMode Mode;
            bool Numeric;
        };
        static constexpr ModeName kModes[] = {
            {"If", ConditionMode::If, false},          {"IfNot", ConditionMode::IfNot, false},
            {"Greater", ConditionMode::Greater, true}, {"Less", ConditionMode::Less, true},
            {"Equals", ConditionMode::Equals, true},   {"NotEqual", ConditionMode::NotEqual, true},
        };
        // The name has to match and also suit the type: Greater on a Bool finds nothing, and
        // neither does IfNot on a Trigger, which can only be tested for being set.
        auto found = std::find_if(std::begin(kModes), std::end(kModes), [&](const ModeName& m) {
            return m.Name == mode && m.Numeric == numeric &&
                   !(param.Type == AnimatorParameterType::Trigger && m.Mode == ConditionMode::IfNot);
        });
        if (found == std::end(kModes)) {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "mode"));
            const char* expected = numeric ? "Greater, Less, Equals or NotEqual"
                                   : param.Type == AnimatorParameterType::Trigger ? "If"
                                                                                  : "If or IfNot";
            _ctx.Fail((mode.empty() ? std::string("missing mode for") : "mode '" + mode + "' does not fit") +
                      " the " + ParameterTypeName(param.Type) + " parameter '" + name + "' (expected " +
                      expected + ")");
        }
        cond.Mode = found->Mode;
        bool hasThreshold = Optional(c, "threshold", cond.Threshold, _ctx);
        // Catches both mistakes at once: a numeric condition without a threshold and a Bool or
        // Trigger condition with one.
        if (numeric != hasThreshold) {
            FieldScope field(_ctx, Join(_ctx.FieldPath, "threshold"));
            _ctx.Fail(numeric ? "missing (Int and Float conditions compare with a threshold)"
                              : "only Int and Float conditions have a threshold");
        }
        return cond;
    }

    AnimatorController& _c;
    ReadContext& _ctx;
};

}  // namespace

// Gives the same spellings that ReadParameters accepts, for use in messages. The final return
// covers a value outside the enum.
const char* ParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "Bool";
        case AnimatorParameterType::Int:
            return "Int";
        case AnimatorParameterType::Float:
            return "Float";
        case AnimatorParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}

// Needs at least one key and keys in time order, as ReadCurve ensures. Times outside the keys hold
// the first or last value, so nothing is extrapolated, and a single key answers for every time.
glm::vec4 AnimationCurve::Evaluate(float time) const {
    if (time <= Keys.front().Time) {
        return Keys.front().Value;
    }
    if (time >= Keys.back().Time) {
        return Keys.back().Value;
    }
    // Finds the first key later than the time. The early returns leave only times strictly between
    // first and last key, so there is a key on both sides. Of several keys at exactly this time,
    // the last becomes the start of the segment.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.Time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.Time - a.Time;
    // For keys at 1 and 3 and a time of 1.5 this gives 0.5 / 2 = 0.25; with a linear ease and
    // values 0 and 10 the result is 2.5.
    float u = span > 0 ? (time - a.Time) / span : 1.0f;
    float e = ApplyCurveEase(a.Ease, u);
    // All four components are interpolated alike, including the three numbers of a rotation.
    return a.Value + (b.Value - a.Value) * e;
}

// Returns the index, or -1 for an unknown hash, which callers have to test before indexing. The
// reader refuses parameters that share a hash, so the first match is the only one.
int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < Parameters.size(); ++i) {
        if (Parameters[i].Hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Hash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Compares the names themselves, so unlike the hash overload it cannot take an unknown name for a
// state with the same hash. The reader uses it for transitions and the default state.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < States.size(); ++i) {
        if (States[i].Name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Appends to the lists without clearing them, so it expects a newly made controller and should run
// once per object.
void AnimatorController::Read(const Json& document, ReadContext& ctx) {
    ControllerReader(*this, ctx).Read(document);
}

// True on the first call with a given key and false afterwards, since insert reports whether the
// key was new. The lock covers test and insert together, so of several threads asking with the
// same key just one gets true.
bool AnimatorController::FirstTime(const std::string& key) const {
    std::lock_guard lock(_warnedLock);
    return _warned.insert(key).second;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAnimatorControllerTypes() {
    // The first function makes an empty controller and the second fills it from the document. This
    // has to run before a document of this type can be loaded.
    RegisterAssetLoader("AnimatorController",
                        AssetLoader{
                            [] { return std::unique_ptr<Asset>(std::make_unique<AnimatorController>()); },
                            [](Asset& asset, const Json& doc, ReadContext& ctx) {
                                // The cast is unchecked and holds because the factory above makes
                                // an AnimatorController.
                                static_cast<AnimatorController&>(asset).Read(doc, ctx);
                            },
                        });
}

}  // namespace engine::anim

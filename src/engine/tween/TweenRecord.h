#pragma once
// The pooled state behind a tween handle (private to the tween module). Records live at stable addresses and
// are reused: a killed record keeps its slot until the manager's next Update recycles it, and its generation
// moves on at once so old handles stop resolving.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Color.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace engine::tween::detail {

inline constexpr uint32_t kNoRecord = std::numeric_limits<uint32_t>::max();

/// The getter and setter of a generic value tween.
template <class T>
struct Accessor {
    std::function<T()> Get;
    std::function<void(T)> Set;
};

using Accessors =
    std::variant<std::monostate, Accessor<float>, Accessor<double>, Accessor<int>, Accessor<glm::vec2>,
                 Accessor<glm::vec3>, Accessor<glm::vec4>, Accessor<glm::quat>, Accessor<Color>>;

/// One entry of a sequence's timeline: a nested tween or a callback, at a time on the sequence's clock.
struct SequenceItem {
    double Start = 0;
    double Length = 0;
    uint32_t Index = kNoRecord;  // kNoRecord marks a callback
    uint32_t Generation = 0;
    std::function<void()> Callback;
};

enum class RecordKind : uint8_t { Value, Sequence };

/// Shape parameters of punches, shakes and jumps.
struct MotionParams {
    int Count = 0;         // punch vibrato, shake points, number of jumps
    float Amount = 0;      // punch elasticity, jump power
    float Randomness = 0;  // shake cone in degrees
    uint32_t Seed = 0;     // shake random sequence
    bool FadeOut = true;   // shake amplitude decays
};

struct TweenRecord {
    uint32_t Index = 0;
    uint32_t Generation = 0;
    // Bumped whenever the tween is taken over (killed, rewound, completed, moved by Goto) so that an update
    // in progress on it notices after each callback and stops.
    uint32_t Epoch = 0;
    uint32_t Parent = kNoRecord;
    RecordKind Kind = RecordKind::Value;
    bool Alive = false;
    bool InActiveList = false;
    bool Ran = false;  // advanced by the manager on its own at least once
    bool Playing = true;
    bool Started = false;   // OnStart has run for this play-through
    bool Captured = false;  // start (and relative end) values are known
    bool Complete = false;
    bool AutoKill = true;
    bool Unscaled = false;
    bool Relative = false;

    double Full = 0;  // seconds since the tween began, delay included
    double Delay = 0;
    double Duration = 0;
    int Loops = 1;
    LoopType Loop = LoopType::Restart;
    int CompletedLoops = 0;
    Ease Curve = Ease::OutQuad;

    const void* Target = nullptr;
    std::shared_ptr<LifeToken> Life;

    Binding Bind;
    Value Start{0.0};
    Value End{0.0};
    MotionParams Motion;
    Accessors Access;

    std::function<void()> OnStart;
    std::function<void()> OnUpdate;
    std::function<void()> OnStepComplete;
    std::function<void()> OnComplete;
    std::function<void()> OnKill;

    std::vector<SequenceItem> Items;
    double LastTweenStart = 0;
    double SeqPos = -1;  // last position driven on the sequence's clock; negative before the first
    int SeqLoop = 0;

    /// Back to a blank record for reuse; keeps the slot's generation and the timeline's capacity.
    void Reset() {
        Epoch = 0;
        Parent = kNoRecord;
        Kind = RecordKind::Value;
        Alive = false;
        InActiveList = false;
        Ran = false;
        Playing = true;
        Started = false;
        Captured = false;
        Complete = false;
        AutoKill = true;
        Unscaled = false;
        Relative = false;
        Full = 0;
        Delay = 0;
        Duration = 0;
        Loops = 1;
        Loop = LoopType::Restart;
        CompletedLoops = 0;
        Curve = Ease::OutQuad;
        Target = nullptr;
        Life.reset();
        Bind = {};
        Start = Value(0.0);
        End = Value(0.0);
        Motion = {};
        Access = std::monostate{};
        OnStart = nullptr;
        OnUpdate = nullptr;
        OnStepComplete = nullptr;
        OnComplete = nullptr;
        OnKill = nullptr;
        Items.clear();
        LastTweenStart = 0;
        SeqPos = -1;
        SeqLoop = 0;
    }
};

}  // namespace engine::tween::detail

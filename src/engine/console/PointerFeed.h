#pragma once
// ImGui reads the pointer as a pressed state once a frame, so a tap that went down and up within one frame
// (a quick touch, or a script injecting both) would never be seen. The feed turns each frame's edges into
// the pressed states ImGui is given, one a frame: such a tap becomes a press, then a release next frame.

#include <deque>

namespace engine::console {

/// One pressed state a frame for ImGui, from the input's edges, keeping every press and release.
class PointerFeed {
public:
    /// The pressed state to give ImGui this frame, from this frame's edges and held state.
    bool Next(bool wentDown, bool wentUp, bool held);
    /// Forgets what is queued (the panel closed); the next frame starts from `held`.
    void Reset();

private:
    std::deque<bool> _queue;
    bool _reported = false;
};

}  // namespace engine::console

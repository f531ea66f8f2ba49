#pragma once
// The input state the UI and the game read once per frame: keys and one pointer (the mouse on the desktop,
// the first finger on a phone). The platform layer and the automation driver feed it the same way, so a
// headless script drives exactly what a player would.
//
// Events fed between frames are queued; BeginFrame() (the engine calls it at the start of each frame) clears
// the previous frame's edges and applies the queue in order. A key pressed and released within one frame
// therefore reports both its down and its up edge in that frame.

#include <glm/vec2.hpp>

#include <array>
#include <vector>

#include "engine/input/InputAutomation.h"
#include "engine/input/Key.h"

namespace engine {

/// Keys and the single pointer, with per-frame down and up edges.
class Input {
public:
    /// Starts a frame: clears last frame's edges, then applies the events fed since.
    void BeginFrame();

    /// The key went down this frame.
    bool GetKeyDown(Key key) const { return Slot(key).Down; }
    /// The key is held (after this frame's events).
    bool GetKey(Key key) const { return Slot(key).Held; }
    /// The key went up this frame.
    bool GetKeyUp(Key key) const { return Slot(key).Up; }
    /// Any key went down this frame.
    bool AnyKeyDown() const;

    /// The pointer went down this frame.
    bool PointerDown() const { return _pointerDown; }
    /// The pointer is held.
    bool PointerHeld() const { return _pointerHeld; }
    /// The pointer went up this frame.
    bool PointerUp() const { return _pointerUp; }
    /// Pointer position in window pixels, y down.
    glm::vec2 PointerPosition() const { return _pointerPosition; }
    /// How far the pointer moved this frame, in window pixels.
    glm::vec2 PointerDelta() const { return _pointerPosition - _previousPosition; }
    /// Pointer position over the window size: (0, 0) top left, (1, 1) bottom right.
    glm::vec2 PointerNormalized() const;
    /// Pointer position in a canvas of the given reference size that fills the window.
    glm::vec2 PointerInCanvas(glm::vec2 canvasSize) const { return PointerNormalized() * canvasSize; }

    /// An overlay above the UI (the debug console) holds the pointer: the UI and the game leave it alone
    /// while this is set.
    void SetPointerBlocked(bool blocked) { _pointerBlocked = blocked; }
    bool PointerBlocked() const { return _pointerBlocked; }

    /// Window size in pixels, for the normalised and canvas positions.
    void SetWindowSize(glm::vec2 size) { _windowSize = size; }
    glm::vec2 WindowSize() const { return _windowSize; }

    /// Feeds a key event (platform layer and automation driver alike).
    void InjectKey(Key key, bool down);
    /// Feeds the pointer: its position and whether it is pressed. A change of `down` is an edge; the same
    /// state again is a move.
    void InjectPointer(glm::vec2 position, bool down);
    /// Feeds a pointer move that keeps the pressed state of the last fed event.
    void InjectPointerMove(glm::vec2 position) { InjectPointer(position, _queuedPointerHeld); }
    /// Drops held keys and the pointer without edges (focus lost: the key ups will never arrive).
    void ReleaseAll();

private:
    struct KeyState {
        bool Held = false;
        bool Down = false;
        bool Up = false;
    };
    struct Event {
        enum class Kind { Key, Pointer, Release } What;
        Key K = Key::Unknown;
        bool IsDown = false;
        glm::vec2 Position{0.0f};
    };

    const KeyState& Slot(Key key) const;
    void Apply(const Event& e);

    std::array<KeyState, static_cast<size_t>(Key::Count)> _keys{};
    std::vector<Event> _queue;
    bool _pointerHeld = false;
    bool _pointerDown = false;
    bool _pointerUp = false;
    bool _queuedPointerHeld = false;  // pressed state after the queue is applied
    glm::vec2 _pointerPosition{0.0f};
    glm::vec2 _previousPosition{0.0f};
    glm::vec2 _windowSize{540.0f, 960.0f};
    bool _pointerBlocked = false;
};

}  // namespace engine

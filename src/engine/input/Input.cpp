/*
 * Turns queued key and pointer events into the state read each frame. The inject functions and
 * ReleaseAll append to the queue and leave the readable state alone. BeginFrame then hands the
 * events in order to Apply, which finds edges by comparing each event with the held state.
 */
#include "engine/input/Input.h"

#include <glm/common.hpp>

#include <algorithm>

namespace engine {

void Input::BeginFrame() {
    for (auto& k : _keys) {
        k.Down = false;
        k.Up = false;
    }
    _pointerDown = false;
    _pointerUp = false;
    // Taken before the queue is applied, so PointerDelta spans the whole frame: from x 10 through
    // 15 to 30 gives 20.
    _previousPosition = _pointerPosition;
    std::vector<Event> queue;
    queue.swap(_queue);
    for (const Event& e : queue) {
        Apply(e);
    }
}

bool Input::AnyKeyDown() const {
    return std::any_of(_keys.begin(), _keys.end(), [](const KeyState& k) { return k.Down; });
}

glm::vec2 Input::PointerNormalized() const {
    glm::vec2 size = glm::max(_windowSize, glm::vec2(1.0f));
    return _pointerPosition / size;
}

void Input::InjectKey(Key key, bool down) {
    // Apply indexes _keys without a check, so these values must not enter the queue.
    if (key == Key::Unknown || key >= Key::Count) {
        return;
    }
    _queue.push_back({Event::Kind::Key, key, down, {}});
}

void Input::InjectPointer(glm::vec2 position, bool down) {
    _queue.push_back({Event::Kind::Pointer, Key::Unknown, down, position});
    // Follows the last fed event, not the applied state, so a move queued right after a press
    // stays pressed.
    _queuedPointerHeld = down;
}

void Input::ReleaseAll() {
    _queue.push_back({Event::Kind::Release, Key::Unknown, false, {}});
    _queuedPointerHeld = false;
}

const Input::KeyState& Input::Slot(Key key) const {
    static const KeyState kNone;
    int index = static_cast<int>(key);
    if (index <= 0 || index >= static_cast<int>(Key::Count)) {
        return kNone;
    }
    return _keys[index];
}

void Input::Apply(const Event& e) {
    switch (e.What) {
        case Event::Kind::Key: {
            KeyState& k = _keys[static_cast<int>(e.K)];
            // A repeated down on a held key makes no second edge.
            if (e.IsDown && !k.Held) {
                k.Down = true;
            } else if (!e.IsDown && k.Held) {
                k.Up = true;
            }
            k.Held = e.IsDown;
            break;
        }
        case Event::Kind::Pointer:
            _pointerPosition = e.Position;
            if (e.IsDown && !_pointerHeld) {
                _pointerDown = true;
            } else if (!e.IsDown && _pointerHeld) {
                _pointerUp = true;
            }
            _pointerHeld = e.IsDown;
            break;
        case Event::Kind::Release:
            for (auto& k : _keys) {
                k.Held = false;
            }
            _pointerHeld = false;
            break;
    }
}

}  // namespace engine

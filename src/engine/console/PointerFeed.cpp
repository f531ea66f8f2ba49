#include "engine/console/PointerFeed.h"

namespace engine::console {

bool PointerFeed::Next(bool wentDown, bool wentUp, bool held) {
    auto push = [this](bool pressed) {
        bool last = _queue.empty() ? _reported : _queue.back();
        if (pressed != last) {
            _queue.push_back(pressed);
        }
    };
    if (wentDown && wentUp) {
        // Both edges in one frame: held now means it was let go, then pressed again.
        push(!held);
    }
    push(held);
    if (!_queue.empty()) {
        _reported = _queue.front();
        _queue.pop_front();
    }
    return _reported;
}

void PointerFeed::Reset() {
    _queue.clear();
    _reported = false;
}

}  // namespace engine::console

/*
 * Keeps the running components of one type in an array that loops can walk while components start
 * and stop. Outside a loop, Join and Leave edit the array directly. While a lock is held they only
 * blank, refill or queue entries, and the last Unlock settles the result. Arrange sorts by the
 * scene's order index and is to run before a loop takes its lock, since it does nothing
 * afterwards.
 */
#include "engine/scene/ComponentList.h"

#include <algorithm>

#include "engine/scene/SceneComponent.h"

namespace engine {

void ComponentList::Join(SceneComponent& component, void* typed) {
    if (!Locked()) {
        _members.push_back({&component, typed, component._serial});
        _unordered = true;
        return;
    }
    // Back before the loop reached it: it takes its old place again.
    for (Entry& e : _members) {
        // The serial identifies the blanked entry, whose component pointer is already null.
        // Refilling it rather than queuing keeps a component that leaves and returns in one loop
        // from being listed twice.
        if (!e.Component && e.Serial == component._serial) {
            e.Component = &component;
            e.Typed = typed;
            return;
        }
    }
    _joining.push_back({&component, typed, component._serial});
}

void ComponentList::Leave(SceneComponent& component) {
    auto member = std::find_if(_members.begin(), _members.end(),
                               [&](const Entry& e) { return e.Component == &component; });
    if (member != _members.end()) {
        if (Locked()) {
            // Erasing here would shift the entries under the running loop's pointers. The serial
            // stays behind so that Join can recognise the entry.
            member->Component = nullptr;
            _holes = true;
        } else {
            _members.erase(member);  // keeps the others in order
        }
        return;
    }
    // No loop walks the queue, so a queued component can be erased even while locked.
    std::erase_if(_joining, [&](const Entry& e) { return e.Component == &component; });
}

size_t ComponentList::Count() const {
    auto present =
        std::count_if(_members.begin(), _members.end(), [](const Entry& e) { return e.Component; });
    return static_cast<size_t>(present) + _joining.size();
}

void ComponentList::Arrange(uint64_t orderVersion) {
    if (Locked() || (orderVersion == _orderVersion && !_unordered)) {
        return;
    }
    // Reads through the component pointer without a null check: blanked entries exist only while
    // locked, and Unlock drops them before the lock count permits sorting.
    auto before = [](const Entry& a, const Entry& b) {
        return a.Component->_orderIndex < b.Component->_orderIndex;
    };
    if (!std::is_sorted(_members.begin(), _members.end(), before)) {
        std::sort(_members.begin(), _members.end(), before);
    }
    _orderVersion = orderVersion;
    _unordered = false;
}

void ComponentList::Unlock() {
    // With two nested loops the count goes from 2 to 1 here and the outer loop's entries stay put.
    if (--_locks > 0) {
        return;
    }
    if (_holes) {
        std::erase_if(_members, [](const Entry& e) { return !e.Component; });
        _holes = false;
    }
    if (!_joining.empty()) {
        _members.insert(_members.end(), _joining.begin(), _joining.end());
        _joining.clear();
        _unordered = true;
    }
}

}  // namespace engine

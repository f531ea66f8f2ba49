#pragma once
// The running components of one type in a scene, for the servers that walk them every frame (renderers,
// particles, animators, the UI); `Scene::Each<T>()` loops over one. docs/scene.md has the whole contract:
// - members: the components that are a T (or derive from it, or implement it) and are active and enabled;
// - order: hierarchy order, as FindObjectsOfType gives it;
// - changes during a loop: the loop visits the members present when it began, skipping those that left
//   before it reached them; joins wait for the next loop. While looped over, a list is locked: joins are
//   queued, leaves only clear their entry, and the outermost loop's end applies both.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

class SceneComponent;

/// The members of one list type, kept by the scene. Type-erased: each entry keeps the component and the
/// same pointer as the list's type.
class ComponentList {
public:
    /// The component as the list's type, or null when it is not one.
    using Matcher = void* (*)(SceneComponent&);

    struct Entry {
        SceneComponent* Component;  // null once it left during a loop
        void* Typed;
        uint64_t Serial;  // the component's number in its scene, to know it again after it left
    };

    explicit ComponentList(Matcher matcher) : _matcher(matcher) {}
    ComponentList(const ComponentList&) = delete;
    ComponentList& operator=(const ComponentList&) = delete;

    void* Match(SceneComponent& component) const { return _matcher(component); }
    /// Adds a component that started to run (queued while locked).
    void Join(SceneComponent& component, void* typed);
    /// Removes a member that stopped running (only marked while locked).
    void Leave(SceneComponent& component);
    /// Members now, counting queued joins and not those that left.
    size_t Count() const;

    /// Puts the members in hierarchy order if the order or the membership changed since the last time;
    /// `orderVersion` changes whenever the scene renumbers its components. Does nothing while locked.
    void Arrange(uint64_t orderVersion);
    void Lock() { ++_locks; }
    /// The outermost unlock applies the joins and leaves made during the loops.
    void Unlock();
    bool Locked() const { return _locks > 0; }
    const Entry* Entries() const { return _members.data(); }
    size_t EntryCount() const { return _members.size(); }

private:
    Matcher _matcher;
    std::vector<Entry> _members;
    std::vector<Entry> _joining;  // joins made while locked
    int _locks = 0;
    bool _holes = false;      // entries marked as left while locked
    bool _unordered = false;  // joined since the last Arrange
    uint64_t _orderVersion = ~uint64_t{0};
};

/// One loop over a list, returned by `Scene::Each<T>()`: `for (MeshRenderer* r :
/// scene.Each<MeshRenderer>())`. It locks the list from its making to its end, so keep it for the loop only.
template <class T>
class ComponentRange {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T**;
        using reference = T*;

        Iterator() = default;
        Iterator(const ComponentList::Entry* at, const ComponentList::Entry* end) : _at(at), _end(end) {
            Skip();
        }
        T* operator*() const { return static_cast<T*>(_at->Typed); }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        void Skip() {
            while (_at != _end && !_at->Component) {
                ++_at;
            }
        }

        const ComponentList::Entry* _at = nullptr;
        const ComponentList::Entry* _end = nullptr;
    };

    explicit ComponentRange(ComponentList& list) : _list(list) {
        _list.Lock();
        // Locked, the entries neither move nor grow until the loop ends.
        _begin = _list.Entries();
        _end = _begin + _list.EntryCount();
    }
    ~ComponentRange() { _list.Unlock(); }
    ComponentRange(const ComponentRange&) = delete;
    ComponentRange& operator=(const ComponentRange&) = delete;

    Iterator begin() const { return Iterator(_begin, _end); }
    Iterator end() const { return Iterator(_end, _end); }
    /// The first member not yet left, or null.
    T* First() const {
        Iterator it = begin();
        return it == end() ? nullptr : *it;
    }

private:
    ComponentList& _list;
    const ComponentList::Entry* _begin;
    const ComponentList::Entry* _end;
};

}  // namespace engine

#pragma once
// Named system groups: an ordered schedule of systems and nested groups over one world, with injection and
// one-frame components.
//
// One-frame rule: a type registered with OneFrame<T>() is deleted from every entity after the group's last
// member has run, on every Run, and also when a member threw (deleted, then the exception goes on). So an
// event added by a system is seen by the systems after it in the same Run and is gone once Run returns; in a
// nested group it is gone once the nested group's last member has run.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/ecs/FieldCollector.h"
#include "engine/ecs/System.h"
#include "engine/ecs/TypeInfo.h"
#include "engine/ecs/World.h"

namespace engine::ecs {

/// A named group of systems and nested groups run in the order they were added. The schedule is fixed at
/// Init: adding members, injections or one-frame types afterwards throws std::logic_error.
class Systems {
public:
    /// One line of Describe(): a system or a group, with its nesting depth.
    struct Entry {
        int Depth = 0;
        std::string Name;
        bool IsGroup = false;
        // For a group: whether any system inside it has Init / Run.
        bool HasInit = false;
        bool HasRun = false;
    };

    Systems(World& world, std::string name);
    ~Systems();
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    /// Constructs a system of type T from `args` (its Inject and Filter members register themselves) and
    /// appends it to the schedule.
    template <class T, class... Args>
    T& Add(Args&&... args);
    /// Appends a nested group; it runs at this position and receives this group's injections.
    Systems& Add(std::unique_ptr<Systems> nested);
    /// Deletes T from every entity after the group's last member, on every Run.
    template <class T>
    Systems& OneFrame();
    /// Offers `object` to the Inject<U> fields of this group and its nested groups; earlier objects win.
    template <class T>
    Systems& Inject(T& object);

    /// Fills injected fields across the whole tree, then runs every Init in schedule order (nested groups at
    /// their position). Once only; later calls do nothing.
    void Init();
    /// Runs every Run in schedule order, then deletes the one-frame types. An exception from a system skips
    /// the remaining members and propagates (after the one-frame deletion). Throws std::logic_error before
    /// Init.
    void Run();
    /// Drops every system and nested group; Init and Run do nothing afterwards. Idempotent. Called from a
    /// system during Run, it takes effect when Run returns (the remaining members are skipped).
    void Destroy();

    const std::string& Name() const { return _name; }
    World& GetWorld() const { return *_world; }
    bool IsInitialized() const { return _initialized; }
    bool IsDestroyed() const { return _destroyed; }

    /// Every member in run order: this group first at depth 0, its members at depth 1, their members at 2...
    std::vector<Entry> Describe() const;
    /// The first system that is a T, nested groups included, in run order; null when there is none. For tools
    /// and tests that look at a system's state.
    template <class T>
    T* Find() const;

private:
    struct Member {
        std::unique_ptr<ISystem> System;
        IInitSystem* InitPart = nullptr;
        IRunSystem* RunPart = nullptr;
        std::string Name;
        std::vector<detail::FieldBinding> Fields;
        std::unique_ptr<Systems> Group;
    };

    void CheckOpen(const char* what) const;
    void InjectTree(const std::vector<detail::InjectedObject>& inherited);
    void InitTree();
    void DeleteOneFrames();
    void DescribeInto(std::vector<Entry>& out, int depth) const;
    void Teardown();

    World* _world;
    std::string _name;
    std::vector<Member> _members;
    std::vector<detail::InjectedObject> _injected;
    std::vector<void (*)(World&)> _oneFrames;
    bool _initialized = false;
    bool _destroyed = false;
    int _running = 0;
    bool _destroyRequested = false;
};

template <class T, class... Args>
T& Systems::Add(Args&&... args) {
    static_assert(std::is_base_of_v<ISystem, T>, "a system derives from IInitSystem and/or IRunSystem");
    CheckOpen("systems are fixed after Init");
    Member member;
    std::unique_ptr<T> system;
    {
        detail::FieldCollector collector;
        system = std::make_unique<T>(std::forward<Args>(args)...);
        member.Fields = collector.TakeFieldsWithin(system.get(), sizeof(T));
    }
    T& ref = *system;
    if constexpr (std::is_base_of_v<IInitSystem, T>) {
        member.InitPart = &ref;
    }
    if constexpr (std::is_base_of_v<IRunSystem, T>) {
        member.RunPart = &ref;
    }
    member.Name = ReadableTypeName<T>();
    member.System = std::move(system);
    _members.push_back(std::move(member));
    return ref;
}

template <class T>
Systems& Systems::OneFrame() {
    CheckOpen("one-frame types are fixed after Init");
    _oneFrames.push_back([](World& world) { world.DelAll<T>(); });
    return *this;
}

template <class T>
Systems& Systems::Inject(T& object) {
    CheckOpen("injections are fixed after Init");
    using Object = std::remove_cv_t<T>;
    _injected.push_back({const_cast<Object*>(&object), &detail::ThrowTypedPointer<T>});
    return *this;
}

template <class T>
T* Systems::Find() const {
    for (const Member& m : _members) {
        if (m.Group) {
            if (T* found = m.Group->template Find<T>()) {
                return found;
            }
        } else if (auto* system = dynamic_cast<T*>(m.System.get())) {
            return system;
        }
    }
    return nullptr;
}

}  // namespace engine::ecs

#pragma once
// Animation events: clips name an operation at a time ("StartDig" at 0.35 s) and the animator calls it on
// every component of its object that registered an operation of that name.
//
//     void RegisterShovelDiggerTypes() {  // called from the game's type registration
//         engine::anim::RegisterAnimationEvent<ShovelDigger>("StartDig", &ShovelDigger::StartDig);
//     }

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/scene/SceneComponent.h"

namespace engine::anim {

/// What an event passes to an operation that takes arguments: the authored string, int and float (each
/// empty or 0 when not authored), the operation's name and the event's time in its clip.
struct AnimationEventArgs {
    std::string String;
    int Int = 0;
    float Float = 0;
    std::string Function;
    float Time = 0;
};

/// Event operations by name and component type. Filled by static registration, read while the game runs.
class AnimationEventRegistry {
public:
    static AnimationEventRegistry& Instance();

    using Invoker = std::function<void(SceneComponent&, const AnimationEventArgs&)>;
    /// Adds (or replaces) the operation `name` of component type `type`; `matches` tells whether a component
    /// is of that type or derives from it.
    void Add(std::string name, std::type_index type, std::function<bool(const SceneComponent&)> matches,
             Invoker invoke);
    /// Calls the operation `name` on `component` if its type (or else a registered base) has one. Returns
    /// whether it had one; exceptions of the operation go to the caller.
    bool Dispatch(std::string_view name, SceneComponent& component, const AnimationEventArgs& args) const;
    /// Whether any component type registered an operation of this name.
    bool Has(std::string_view name) const;

private:
    struct Handler {
        std::type_index Type;
        std::function<bool(const SceneComponent&)> Matches;
        Invoker Invoke;
    };
    std::map<std::string, std::vector<Handler>, std::less<>> _handlers;
};

/// Registers `void T::Method()` as the animation event `name` of component type T.
template <class T>
void RegisterAnimationEvent(std::string name, void (T::*method)()) {
    static_assert(std::is_base_of_v<SceneComponent, T>, "animation events go to scene components");
    AnimationEventRegistry::Instance().Add(
        std::move(name), typeid(T),
        [](const SceneComponent& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [method](SceneComponent& c, const AnimationEventArgs&) { (static_cast<T&>(c).*method)(); });
}

/// Registers `void T::Method(const AnimationEventArgs&)` as the animation event `name` of component type T.
template <class T>
void RegisterAnimationEvent(std::string name, void (T::*method)(const AnimationEventArgs&)) {
    static_assert(std::is_base_of_v<SceneComponent, T>, "animation events go to scene components");
    AnimationEventRegistry::Instance().Add(
        std::move(name), typeid(T),
        [](const SceneComponent& c) { return dynamic_cast<const T*>(&c) != nullptr; },
        [method](SceneComponent& c, const AnimationEventArgs& args) { (static_cast<T&>(c).*method)(args); });
}

}  // namespace engine::anim

/*
 * Keeps the animation event operations, a list of handlers under each event name, and calls the
 * one that fits a given component. Static registration fills the table through Add, and Dispatch
 * only reads it.
 */
#include "engine/anim/AnimationEventRegistry.h"

namespace engine::anim {

AnimationEventRegistry& AnimationEventRegistry::Instance() {
    // Built on first use, so static initialisers in other source files can register whatever order
    // they run in.
    static AnimationEventRegistry registry;
    return registry;
}

void AnimationEventRegistry::Add(std::string name, std::type_index type,
                                 std::function<bool(const SceneComponent&)> matches, Invoker invoke) {
    auto& list = _handlers[std::move(name)];
    for (auto& h : list) {
        // One handler per name and type: a repeat replaces the old one in place and keeps its
        // position.
        if (h.Type == type) {
            h.Matches = std::move(matches);
            h.Invoke = std::move(invoke);
            return;
        }
    }
    list.push_back({type, std::move(matches), std::move(invoke)});
}

bool AnimationEventRegistry::Dispatch(std::string_view name, SceneComponent& component,
                                      const AnimationEventArgs& args) const {
    auto it = _handlers.find(name);
    if (it == _handlers.end()) {
        return false;
    }
    // The component's own type wins over a registered base, so a subclass can redefine an event.
    std::type_index exact(typeid(component));
    for (const auto& h : it->second) {
        if (h.Type == exact) {
            h.Invoke(component, args);
            return true;
        }
    }
    // Among several matching bases the earliest registered wins.
    for (const auto& h : it->second) {
        if (h.Matches(component)) {
            h.Invoke(component, args);
            return true;
        }
    }
    return false;
}

bool AnimationEventRegistry::Has(std::string_view name) const {
    return _handlers.find(name) != _handlers.end();
}

}  // namespace engine::anim

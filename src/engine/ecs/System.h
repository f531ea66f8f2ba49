#pragma once
// System interfaces. A system is a small class deriving from IInitSystem, IRunSystem or both; it declares
// its dependencies as Inject<T> and Filter<...> members, which its group fills at Init.

namespace engine::ecs {

/// Common base of every system.
struct ISystem {
    virtual ~ISystem() = default;
};

/// A system with one-time setup, run by Systems::Init in schedule order.
struct IInitSystem : virtual ISystem {
    virtual void Init() = 0;
};

/// A system with per-frame work, run by every Systems::Run in schedule order.
struct IRunSystem : virtual ISystem {
    virtual void Run() = 0;
};

}  // namespace engine::ecs

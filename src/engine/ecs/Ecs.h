#pragma once
// The entity-component-system framework the game's rules run on: worlds of entity handles with one
// sparse-set pool per component type, include/exclude filters, and named system groups with injection and
// one-frame components. See docs/ecs.md for the model, the iteration rule and the one-frame rule.
//
//     struct Health { int Value = 0; };
//     struct Poisoned {};
//     class PoisonSystem : public engine::ecs::IRunSystem {
//         engine::ecs::Filter<engine::ecs::Inc<Health, Poisoned>> _poisoned;
//     public:
//         void Run() override {
//             for (auto row : _poisoned.Each()) {   // or: for (engine::ecs::Entity e : _poisoned)
//                 row.Get<Health>().Value -= 1;
//             }
//         }
//     };
//     engine::ecs::World world;
//     engine::ecs::Systems frame(world, "Frame");
//     frame.Add<PoisonSystem>();
//     frame.Init();
//     frame.Run();

#include "engine/ecs/Entity.h"
#include "engine/ecs/Filter.h"
#include "engine/ecs/Inject.h"
#include "engine/ecs/Pool.h"
#include "engine/ecs/System.h"
#include "engine/ecs/Systems.h"
#include "engine/ecs/TypeInfo.h"
#include "engine/ecs/World.h"

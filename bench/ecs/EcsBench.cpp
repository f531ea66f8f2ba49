// ECS costs at 1k and 100k entities: entity create/destroy, component add/remove churn, filter iteration (by
// entity handle and by row) and one-frame deletion.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ecs/Ecs.h"

namespace {

using namespace engine::ecs;

// Times an entity component world at two sizes, from creating entities to deleting short-lived
// components. Each benchmark builds its own World, so no entities carry over between runs, but
// within a run the same World serves all iterations. Get adds a component that is missing and
// returns a reference to it, which is why the set-up loops call it and discard the result.
// Throughput counts entities as items, except in the churn case, where an add and a remove count
// separately.
struct Position {
    float X = 0;
    float Y = 0;
    float Z = 0;
};
// With X at 1 by default, a component added without setting values still moves its entity: one
// pass takes Position.X from 0 to 1.
struct Velocity {
    float X = 1;
    float Y = 0;
    float Z = 0;
};
// An empty tag: only its presence matters, to the Exc<Buried> filters.
struct Buried {};
struct Impact {
    int Strength = 0;
};

void CreateDestroy(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    World world;
    std::vector<Entity> entities(count);
    for (auto _ : state) {
        for (Entity& e : entities) {
            e = world.NewEntity();
            world.Get<Position>(e);
        }
        // Destroying everything here keeps the world from growing by `count` entities per
        // iteration, since the next pass overwrites the handles.
        for (Entity e : entities) {
            world.Destroy(e);
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(CreateDestroy)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Adds and removes Velocity on every entity while Filter<Inc<Position, Velocity>> watches.
void AddRemoveChurn(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    World world;
    std::vector<Entity> entities(count);
    for (Entity& e : entities) {
        e = world.NewEntity();
        world.Get<Position>(e);
    }
    auto& moving = world.GetFilter<Inc<Position, Velocity>>();
    for (auto _ : state) {
        // Two full passes, so the filter fills up to every entity and then empties again before
        // its count is read.
        for (Entity e : entities) {
            world.Get<Velocity>(e);
        }
        for (Entity e : entities) {
            world.Del<Velocity>(e);
        }
        benchmark::DoNotOptimize(moving.Count());
    }
    // Doubled for the add and the remove: 1000 entities make 2000 items per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count) * 2);
}
BENCHMARK(AddRemoveChurn)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Every entity moves; a third are buried and excluded.
void FilterIteration(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    World world;
    for (size_t i = 0; i < count; ++i) {
        Entity e = world.NewEntity();
        world.Get<Position>(e);
        world.Get<Velocity>(e);
        // Index 0 is buried too, so of 1000 entities 334 are excluded and 666 stay in the filter.
        if (i % 3 == 0) {
            world.Get<Buried>(e);
        }
    }
    auto& moving = world.GetFilter<Inc<Position, Velocity>, Exc<Buried>>();
    for (auto _ : state) {
        for (Entity e : moving) {
            Position& p = world.Get<Position>(e);
            const Velocity& v = world.Get<Velocity>(e);
            p.X += v.X;
            p.Y += v.Y;
            p.Z += v.Z;
        }
        // Makes the compiler treat the position writes as observed, so it cannot drop them.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(moving.Count()));
}
BENCHMARK(FilterIteration)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same loop over rows, which read the components from the filter's own pools.
void FilterIterationEach(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    World world;
    for (size_t i = 0; i < count; ++i) {
        Entity e = world.NewEntity();
        world.Get<Position>(e);
        world.Get<Velocity>(e);
        if (i % 3 == 0) {
            world.Get<Buried>(e);
        }
    }
    auto& moving = world.GetFilter<Inc<Position, Velocity>, Exc<Buried>>();
    for (auto _ : state) {
        for (auto row : moving.Each()) {
            Position& p = row.Get<Position>();
            const Velocity& v = row.Get<Velocity>();
            p.X += v.X;
            p.Y += v.Y;
            p.Z += v.Z;
        }
        benchmark::ClobberMemory();
    }
    // The entities visited, not those created, so the rate is comparable with FilterIteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(moving.Count()));
}
BENCHMARK(FilterIterationEach)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A group whose only work is deleting its one-frame component from every entity (the adding is not timed).
void OneFrameDeletion(benchmark::State& state) {
    const auto count = size_t(state.range(0));
    World world;
    std::vector<Entity> entities(count);
    for (Entity& e : entities) {
        e = world.NewEntity();
        world.Get<Position>(e);
    }
    // Requested before the loop, so it exists while the timed deletions run.
    auto& impacts = world.GetFilter<Inc<Impact>>();
    Systems frame(world, "Frame");
    frame.OneFrame<Impact>();
    frame.Init();
    for (auto _ : state) {
        state.PauseTiming();
        // Run removes every Impact, so without adding them again later iterations would have
        // nothing to delete.
        for (Entity e : entities) {
            world.Get<Impact>(e).Strength = 1;
        }
        state.ResumeTiming();
        frame.Run();
    }
    benchmark::DoNotOptimize(impacts.Count());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
}
BENCHMARK(OneFrameDeletion)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

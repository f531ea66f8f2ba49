/*
 * Hands out dense type ids from two separate process-wide counters, each starting at 0 and rising
 * by one per call.
 */
#include "engine/ecs/TypeInfo.h"

#include <atomic>

namespace engine::ecs::detail {

namespace {

std::atomic<uint32_t> g_nextComponentTypeId{0};
std::atomic<uint32_t> g_nextFilterTypeId{0};

}  // namespace

uint32_t NextComponentTypeId() {
    return g_nextComponentTypeId.fetch_add(1);
}

uint32_t NextFilterTypeId() {
    return g_nextFilterTypeId.fetch_add(1);
}

}  // namespace engine::ecs::detail

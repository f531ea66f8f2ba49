#pragma once
// Per-type ids and readable type names for the ECS: component pools and shared filters are looked up by a
// small dense id handed out the first time a type is used, and debug tools list types by their plain names.

#include <cstdint>
#include <string>
#include <typeinfo>

#include "engine/core/TypeName.h"

namespace engine::ecs {

namespace detail {

uint32_t NextComponentTypeId();
uint32_t NextFilterTypeId();

}  // namespace detail

/// Dense id of component type T, the same in every world of the process (handed out on first use).
template <class T>
[[gnu::always_inline]] inline uint32_t ComponentTypeId() {
    static const uint32_t id = detail::NextComponentTypeId();
    return id;
}

/// Dense id of a filter type (its own counter, so component ids stay compact).
template <class T>
uint32_t FilterTypeId() {
    static const uint32_t id = detail::NextFilterTypeId();
    return id;
}

using engine::ReadableTypeName;

}  // namespace engine::ecs

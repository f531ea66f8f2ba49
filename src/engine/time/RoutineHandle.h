#pragma once

#include <cstdint>

namespace engine {

/// Names a routine started on a RoutineScheduler. It stays safe to use after the routine ends: the slot's
/// generation moves on, so a stale handle simply reads as not running.
struct RoutineHandle {
    uint32_t Index = 0;
    uint32_t Generation = 0;

    /// False for a default handle (one that never named a routine).
    bool IsValid() const { return Generation != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

}  // namespace engine

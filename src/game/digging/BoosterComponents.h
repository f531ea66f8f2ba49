#pragma once
// The boosters' running state. A scan is a `Scanner` entity whose radius grows from where the shovel stood;
// the timed boosters end on `Timer<EndBigShovelBoosterTimer>` and `Timer<EndSpeedUpShovelBoosterTimer>`
// entities, and an outlined item carries `Timer<ScanTimer>` (core/Timer.h).

#include <glm/vec3.hpp>

#include "game/digging/BoosterRequests.h"

namespace game {

/// A scan sweeping out: items nearer to `StartPoint` than `Radius` are outlined.
struct Scanner {
    float Radius = 0;
    glm::vec3 StartPoint{0.0f};
};

}  // namespace game

#pragma once
// The shovel's tuning: its template, experience curve, size range over its levels, speed and dig spacing.

#include <glm/vec2.hpp>

#include <string>

#include "game/data/BaseDataSO.h"
#include "game/data/ContentRefs.h"

namespace game {

/// The shovel's tuning.
class ShovelData : public BaseDataSO {
public:
    std::string Id;
    /// The shovel template spawned for each level.
    TemplateRef Prefab;
    /// Experience to leave shovel level L: LevelBaseCoef * LevelMultiCoef^L.
    float LevelBaseCoef = 0;
    float LevelMultiCoef = 0;
    /// x: size at shovel level 0, y: size at ShovelMaxLevel.
    glm::vec2 ShovelSize{0};
    /// Top speed, world units per second.
    float ShovelSpeed = 0;
    /// How fast the acceleration factor rises and falls, per second.
    float ShovelAccelerationCoef = 0;
    int ShovelMaxLevel = 0;
    /// World units the shovel travels between two dig strokes.
    float DigInterval = 0;
};

}  // namespace game

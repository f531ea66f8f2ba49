#pragma once

#include "engine/ecs/Ecs.h"
#include "game/core/MotionComponents.h"

namespace game {

/// Every frame, moves each `TransformMoving` object toward its target by a fixed distance (not scaled by the
/// frame time); on arrival removes the request and adds `MovingCompleteEvent`.
class TransformMovingSystem final : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<TransformMoving>> _moving;
};

}  // namespace game

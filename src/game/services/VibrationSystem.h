#pragma once
// The buzz the game starts with.

#include "engine/ecs/Ecs.h"
#include "game/services/VibrationService.h"

namespace game {

/// At initialisation plays one plain device vibration, whatever the vibration switch says; nothing after.
class VibrationSystem final : public engine::ecs::IInitSystem {
public:
    void Init() override;

private:
    engine::ecs::Inject<VibrationService> _vibrationService;
};

}  // namespace game

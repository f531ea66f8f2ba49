#pragma once
// Visits each UpgradeEvent of the frame and changes nothing: no rule of this game reads an upgrade's value,
// and nothing raises the event.

#include "engine/ecs/Ecs.h"
#include "game/progression/ProgressionEvents.h"

namespace game {

class UpgradeImpactSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Filter<engine::ecs::Inc<UpgradeEvent>> _upgradeEvents;
};

}  // namespace game

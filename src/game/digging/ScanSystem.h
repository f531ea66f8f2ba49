#pragma once
// The scan's sweep over the buried items: each frame a scan's radius grows by ScannerSpeed, and every item
// (found ones too) nearer to its start than the radius is outlined, its ScanTime countdown set afresh; a scan
// whose radius has passed the scanner's Value goes. So an item stays outlined until ScanTime after the sweep
// last touched it.

#include "engine/ecs/Ecs.h"
#include "engine/time/Clock.h"
#include "game/core/Providers.h"
#include "game/data/SharedData.h"
#include "game/digging/BoosterComponents.h"
#include "game/flow/LevelComponents.h"

namespace game {

class ScanSystem : public engine::ecs::IRunSystem {
public:
    void Run() override;

private:
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<engine::Clock> _clock;
    engine::ecs::Filter<engine::ecs::Inc<Scanner>> _scanners;
    engine::ecs::Filter<engine::ecs::Inc<ItemProvider, InitedMarker>> _items;
};

}  // namespace game

#pragma once
// The saved music and effects volumes, applied once at start.

#include "engine/ecs/Ecs.h"
#include "game/data/SharedData.h"
#include "game/services/AudioService.h"

namespace game {

/// Asks AudioSystem to apply the saved volumes; made once at start on an entity that also carries a 0.5 s
/// Timer<DelayTimer>, which this request does not wait for.
struct InitVolumeRequest {};

/// Applies the player's saved slider volumes once: its initialisation step asks with an InitVolumeRequest and
/// the first frame's run applies them. The saved switches take effect only when the player changes them.
class AudioSystem : public engine::ecs::IInitSystem, public engine::ecs::IRunSystem {
public:
    void Init() override;
    void Run() override;

private:
    engine::ecs::Inject<engine::ecs::World> _world;
    engine::ecs::Inject<SharedData> _data;
    engine::ecs::Inject<AudioService> _audioService;
    engine::ecs::Filter<engine::ecs::Inc<InitVolumeRequest>> _requests;
};

}  // namespace game

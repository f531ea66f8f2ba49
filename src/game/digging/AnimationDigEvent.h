#pragma once
// On the shovel's animated model: the dig animation calls DigEvent when the blade meets the ground (the
// scrape) and DigOutEvent when it bites (the carve), each a request on the shovel's entity.

#include "engine/scene/Object.h"
#include "engine/scene/SceneComponent.h"

namespace game {

class MonoEntity;

class AnimationDigEvent : public engine::SceneComponent {
public:
    /// The shovel's entity link.
    engine::Ref<game::MonoEntity> MonoEntity;

    void DigEvent();
    void DigOutEvent();
};

}  // namespace game

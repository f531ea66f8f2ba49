/*
 * Turns two animation events into request components on the shovel's entity; the names registered
 * at the end tie an animation's events to these methods.
 */
#include "game/digging/AnimationDigEvent.h"

#include "engine/anim/AnimationEventRegistry.h"
#include "engine/scene/Reflection.h"
#include "game/core/MonoEntity.h"
#include "game/digging/DiggingComponents.h"

namespace game {

void AnimationDigEvent::DigEvent() {
    if (MonoEntity && MonoEntity->Entity.IsAlive()) {
        // Get adds the component when the entity lacks it, so the call alone raises the request,
        // and a repeat before it is handled adds no second one.
        MonoEntity->Entity.Get<DigRequest>();
    }
}

void AnimationDigEvent::DigOutEvent() {
    if (MonoEntity && MonoEntity->Entity.IsAlive()) {
        MonoEntity->Entity.Get<DigOutRequest>();
    }
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAnimationDigEventTypes() {
    engine::RegisterComponent<AnimationDigEvent>("AnimationDigEvent")
        .Field("MonoEntity", &AnimationDigEvent::MonoEntity);
    engine::anim::RegisterAnimationEvent<AnimationDigEvent>("DigEvent", &AnimationDigEvent::DigEvent);
    engine::anim::RegisterAnimationEvent<AnimationDigEvent>("DigOutEvent", &AnimationDigEvent::DigOutEvent);
}

}  // namespace game

/*
 * Puts the animation system into the frame loop: starting the module registers its types, then
 * adds a frame step that advances the scene's animators with both the scaled and the unscaled
 * delta time.
 */
#include "engine/anim/AnimationModule.h"

#include <memory>
#include <mutex>

#include "engine/anim/Animator.h"
#include "engine/time/Clock.h"

namespace engine {

namespace anim {
void RegisterAnimatorControllerTypes();
void RegisterAnimatorTypes();
}  // namespace anim

void RegisterAnimationTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        anim::RegisterAnimatorControllerTypes();
        anim::RegisterAnimatorTypes();
    });
}

Module AnimationModule() {
    return {"animation", [](ModuleHost& host) -> std::shared_ptr<void> {
                RegisterAnimationTypes();
                // The step keeps a reference to the host, so the host must outlive it.
                host.AddStep(FrameStep::Animate, "animators", [&host] {
                    anim::AdvanceAnimators(host.GetScene(), host.Time().DeltaTime(),
                                           host.Time().UnscaledDeltaTime());
                });
                return std::make_shared<int>(0);
            }};
}

}  // namespace engine

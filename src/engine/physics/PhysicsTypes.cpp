/*
 * Runs the physics type registrations once per process; std::call_once makes concurrent callers
 * wait until they have finished.
 */
#include <mutex>

#include "engine/physics/Physics.h"

namespace engine {

void RegisterPhysicsSettingsTypes();
void RegisterColliderTypes();
void RegisterRigidbodyTypes();

void RegisterPhysicsTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterPhysicsSettingsTypes();
        RegisterColliderTypes();
        RegisterRigidbodyTypes();
    });
}

}  // namespace engine

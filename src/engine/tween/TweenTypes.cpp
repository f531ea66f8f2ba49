/*
 * Registers the ease types at most once, even when threads call concurrently.
 */
#include <mutex>

#include "engine/tween/Tween.h"

namespace engine::tween {

void RegisterEaseTypes();

void RegisterTweenTypes() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterEaseTypes(); });
}

}  // namespace engine::tween

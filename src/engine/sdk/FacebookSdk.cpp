/*
 * Keeps the initialisation state and the counters, and passes an accepted app activation to the
 * outbox; a successful Init has to come before ActivateApp.
 */
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/sdk/EventOutbox.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {

FacebookSdk::FacebookSdk(EventOutbox& outbox) : _outbox(outbox) {}

void FacebookSdk::Init(std::function<void()> onInitComplete) {
    ++_initAttempts;
    // A failed attempt leaves the flag alone, so an earlier success still stands.
    if (!_initFails) {
        _initialized = true;
    }
    if (onInitComplete) {
        onInitComplete();
    }
}

void FacebookSdk::ActivateApp() {
    if (!_initialized) {
        Log::Warning("Facebook SDK: app activation ignored: the SDK is not initialised");
        return;
    }
    ++_activations;
    _outbox.Append("Facebook", "fb_mobile_activate_app", nlohmann::json::object(), "{}");
}

}  // namespace engine::sdk

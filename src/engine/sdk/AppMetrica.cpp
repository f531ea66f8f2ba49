/*
 * Lets events through only after one successful activation with a UUID-shaped key. Each accepted
 * event goes to the shared outbox, and the record that comes back joins a bounded in-memory queue,
 * oldest first.
 */
#include <nlohmann/json.hpp>

#include <cctype>

#include "engine/log/Log.h"
#include "engine/sdk/EventOutbox.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {
namespace {

// How many reported events stay in memory for inspection; the outbox file keeps every one.
constexpr size_t kKeptEvents = 1000;

/// 8-4-4-4-12 hexadecimal digits.
bool IsUuid(std::string_view text) {
    if (text.size() != 36) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // The dashes follow groups of 8, 4, 4 and 4 digits: 8, then 8+1+4 = 13, 18 and 23. The
        // last 12 digits fill 24 to 35.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

AppMetrica::AppMetrica(EventOutbox& outbox) : _outbox(outbox) {}

bool AppMetrica::Activate(const AppMetricaConfig& config) {
    if (_config) {
        Log::Error("AppMetrica is already activated; it is activated once per run");
        return false;
    }
    // A refused key leaves _config empty, so a later call can still activate.
    if (!IsUuid(config.ApiKey)) {
        Log::Error("AppMetrica: the API key '" + config.ApiKey + "' is not in UUID form; not activated");
        return false;
    }
    _config = config;
    return true;
}

void AppMetrica::ReportEvent(std::string_view name, std::string_view jsonParameters) {
    if (!_config) {
        Log::Warning("AppMetrica: event '" + std::string(name) + "' dropped: AppMetrica is not activated");
        return;
    }
    nlohmann::json parameters = nlohmann::json::object();
    if (!jsonParameters.empty()) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object either; one check thus covers syntax errors, arrays and plain numbers.
        parameters = nlohmann::json::parse(jsonParameters, nullptr, false);
        if (!parameters.is_object()) {
            Log::Warning("AppMetrica: event '" + std::string(name) +
                         "' dropped: its parameters are not a JSON object: " + std::string(jsonParameters));
            return;
        }
    }
    _reported.push_back(_outbox.Append("AppMetrica", name, parameters, std::string(jsonParameters)));
    // One event is added per call, so dropping one is enough to hold the limit.
    if (_reported.size() > kKeptEvents) {
        _reported.pop_front();
    }
}

}  // namespace engine::sdk

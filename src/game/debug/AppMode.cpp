/*
 * Works out which mode a run should use from the build kind, the command line and the environment.
 * Two process-wide optionals hold the state: an override of the build kind and the command line's
 * request. AppModeController reads RequestedAppMode in Awake, so a request has to be made before
 * the scene wakes to take effect there.
 */
#include "game/debug/AppMode.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"

#ifndef SPADEWORK_DEVELOPMENT_BUILD
// A build that defines nothing counts as a development build; a release build has to define the
// macro as 0.
#define SPADEWORK_DEVELOPMENT_BUILD 1
#endif

namespace game {
namespace {

// Empty means the compiled-in build kind applies.
std::optional<bool> g_developmentOverride;
std::optional<AppMode> g_requested;

}  // namespace

bool BuildMode::IsDevelopmentBuild() {
    return g_developmentOverride.value_or(SPADEWORK_DEVELOPMENT_BUILD != 0);
}

AppMode BuildMode::BuildAppMode() {
    return IsDevelopmentBuild() ? AppMode::Debug : AppMode::Release;
}

std::optional<AppMode> BuildMode::ParseAppMode(std::string_view name) {
    std::string lower;
    for (char c : name) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the cast to unsigned char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "debug") {
        return AppMode::Debug;
    }
    if (lower == "release") {
        return AppMode::Release;
    }
    if (lower == "creative") {
        return AppMode::Creative;
    }
    return std::nullopt;
}

std::optional<AppMode> BuildMode::EnvironmentAppMode() {
    const char* value = std::getenv("SPADEWORK_APP_MODE");
    // An unset and an empty variable both mean no request, without a warning.
    if (!value || !*value) {
        return std::nullopt;
    }
    std::optional<AppMode> mode = ParseAppMode(value);
    if (!mode) {
        engine::Log::Warning(std::string("SPADEWORK_APP_MODE: unknown mode '") + value +
                             "' (Debug, Release or Creative)");
        return std::nullopt;
    }
    if (*mode == AppMode::Debug && !IsDevelopmentBuild()) {
        engine::Log::Warning("SPADEWORK_APP_MODE: Debug is for development builds only");
        return std::nullopt;
    }
    return mode;
}

void BuildMode::RequestAppMode(std::optional<AppMode> mode) {
    // An empty optional does not equal Debug, so passing nothing clears an earlier request. A
    // refused Debug is stored as empty too, which lets the environment variable decide.
    if (mode == AppMode::Debug && !IsDevelopmentBuild()) {
        engine::Log::Warning("--app-mode: Debug is for development builds only");
        mode.reset();
    }
    g_requested = mode;
}

std::optional<AppMode> BuildMode::RequestedAppMode() {
    return g_requested ? g_requested : EnvironmentAppMode();
}

void BuildMode::SetDevelopmentBuildForTesting(std::optional<bool> development) {
    g_developmentOverride = development;
}

/// Registers the authored types of this file with the reflection registry.
void RegisterAppModeTypes() {
    engine::RegisterEnum<AppMode>(
        "AppMode",
        {{"Debug", AppMode::Debug}, {"Release", AppMode::Release}, {"Creative", AppMode::Creative}});
}

}  // namespace game

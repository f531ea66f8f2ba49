#pragma once
// The build mode the scene is laid out for, and what kind of build this is.
//
// A development build is any build but an optimised release one: CMake's Debug and RelWithDebInfo builds
// (and builds without a type) are development builds, Release and MinSizeRel are not. Development builds run
// in `Debug` mode, the others in `Release` mode. The scene's `AppModeController` may author another mode (the
// recording mode `Creative`); the command line's `--app-mode` or, without it, the environment variable
// SPADEWORK_APP_MODE (Debug, Release or Creative) overrides both for one run; `Debug` is refused outside
// development builds.

#include <optional>
#include <string_view>

namespace game {

/// What the scene shows: the development overlay, the shipped layout, or the clean recording layout.
enum class AppMode : int {
    Debug = 0,
    Release = 1,
    Creative = 2,
};

/// Facts about this build that decide which tools and scene objects exist.
class BuildMode {
public:
    /// True in development builds.
    static bool IsDevelopmentBuild();
    /// True when running inside an editor; the game has no editor, so always false.
    static bool IsEditor() { return false; }
    /// The mode this build runs in before the scene or the environment choose another.
    static AppMode BuildAppMode();
    /// The mode SPADEWORK_APP_MODE asks for, if any (unknown names and a refused Debug are logged).
    static std::optional<AppMode> EnvironmentAppMode();
    /// The mode asked for by the command line, else by SPADEWORK_APP_MODE, if any.
    static std::optional<AppMode> RequestedAppMode();
    /// The command line's choice, for the rest of the process (a refused Debug is logged and dropped).
    static void RequestAppMode(std::optional<AppMode> mode);
    /// The mode named (case-insensitive), or nothing.
    static std::optional<AppMode> ParseAppMode(std::string_view name);

    /// Tests pretend to be another kind of build; nothing restores the real one.
    static void SetDevelopmentBuildForTesting(std::optional<bool> development);
};

}  // namespace game

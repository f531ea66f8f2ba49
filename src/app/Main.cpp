// The `spadework` executable: the game in a window, the headless runner and the automation driver.

#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/anim/AnimationModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/console/ConsoleModule.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/log/Log.h"
#include "engine/platform/WindowedLoop.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/StopSignal.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/ui/SpriteArt.h"
#include "engine/ui/UiModule.h"
#include "game/GameBoot.h"
#include "game/bot/AutoplayModule.h"
#include "game/bot/Autoplayer.h"
#include "game/core/Random.h"
#include "game/debug/AppMode.h"
#include "game/ui/art/GameSprites.h"

namespace {

// Every content folder of the game holds its scene.
constexpr const char* kGameScene = "scenes/game.json";

// The headless demos run at most this long (about 31 years of game time), so that their frame count is a
// whole number well within a long.
constexpr double kMostDemoSeconds = 1e9;

// Checks a demo length: a number of seconds above 0 and at most kMostDemoSeconds. NaN is refused too (it
// passes any range check made of comparisons).
std::string CheckDemoSeconds(std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(seconds > 0 && seconds <= kMostDemoSeconds)) {
        return "must be a number of seconds above 0 and at most 1e9, got '" + text + "'";
    }
    return "";
}

struct Options {
    bool Headless = false;
    bool Offscreen = false;
    std::string Script;
    std::string DataDir;
    std::string ContentDir;
    std::string AnalyticsEndpoint;
    std::optional<std::string> TimeUrl;
    double DemoSeconds = 8.0;
    // The bot plays: the headless demo then lasts until it has won this many levels (0: every authored
    // level once) and the next one has begun, so the last reward is in the save.
    bool Autoplay = false;
    int AutoplayLevels = 0;
    bool DemoSecondsGiven = false;
    // Window start: stop after this many frames (0 = until closed) and write a screenshot then.
    int Frames = 0;
    std::string Screenshot;
    // Every random choice of the game follows this seed when one is given.
    std::optional<uint32_t> Seed;
    // Debug (the development panel and console), Release (what a player sees) or Creative (recordings).
    std::string AppMode;
};

// Reads commands a line at a time and answers each with one JSON line on stdout.
int RunScript(engine::Engine& engine, const std::string& script) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (script != "-") {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "spadework: cannot open script '%s'\n", script.c_str());
            return 2;
        }
        in = &file;
    }
    std::string line;
    while (!engine.QuitOnStopSignal() && std::getline(*in, line)) {
        if (auto answer = engine.GetAutomation().Execute(line)) {
            // Lines that are not UTF-8 are refused with their bytes escaped; should any other text in an
            // answer not be, it is written with replacement characters rather than stopping the game.
            std::cout << answer->dump(-1, ' ', false, engine::Json::error_handler_t::replace) << std::endl;
        }
    }
    engine.QuitOnStopSignal();
    engine.NotifyQuit();
    return 0;
}

// The headless demo: the game runs on its own for a while and reports what it does.
int RunDemo(engine::Engine& engine, double seconds) {
    engine::Log::Info(
        "<color=white><b>Spadework headless demo: " + std::to_string(static_cast<int>(seconds)) +
        " s of game time at 60 frames a second</b></color>");
    const long frames = static_cast<long>(seconds * 60.0);
    for (long i = 0; i < frames && !engine.HasQuit(); ++i) {
        engine.Frame(1.0 / 60.0);
        if ((i + 1) % 60 == 0 && !engine.HasQuit()) {
            engine::Log::Info(game::DescribeForDemo(engine));
        }
    }
    engine.NotifyQuit();
    return 0;
}

// The autoplay demo: the bot plays headless until it has won `levels` levels (0: every authored level once)
// and tapped on into the next, or for the given seconds of game time; each level it wins or loses gets a line
// on standard output.
int RunAutoplayDemo(engine::Engine& engine, double seconds, bool untilWon, int levels) {
    game::Autoplayer& bot = *game::Autoplayer::Of(engine.GetScene());
    const std::string goal =
        !untilWon    ? std::to_string(static_cast<int>(seconds)) + " s of game time"
        : levels > 0 ? "until it has won " + std::to_string(levels) + " level" + (levels == 1 ? "" : "s")
                     : std::string("until it has won every level once");
    std::printf("Spadework autoplay demo: the bot plays %s, headless at 60 frames a second\n", goal.c_str());
    std::fflush(stdout);
    const long frames = static_cast<long>(seconds * 60.0);
    size_t reported = 0;
    size_t lossesReported = 0;
    for (long i = 0; i < frames && !engine.HasQuit(); ++i) {
        engine.Frame(1.0 / 60.0);
        for (; reported < bot.Wins().size(); ++reported) {
            const game::AutoplayResult& win = bot.Wins()[reported];
            std::printf("level %d won: %d star%s in %.1f s of %d s\n", win.LevelIdx + 1, win.Stars,
                        win.Stars == 1 ? "" : "s", win.Seconds, win.TimeLimit);
        }
        for (; lossesReported < bot.Losses().size(); ++lossesReported) {
            std::printf("level %d lost: out of time after %d s; the bot tries again\n",
                        bot.Losses()[lossesReported].LevelIdx + 1, bot.Losses()[lossesReported].TimeLimit);
        }
        std::fflush(stdout);
        const int wanted = levels > 0 ? levels : bot.AuthoredLevels();
        // The next level has begun once the bot is in a level again after its last win.
        if (untilWon && wanted > 0 && bot.Wins().size() >= static_cast<size_t>(wanted) && bot.InLevel()) {
            break;
        }
    }
    int stars = 0;
    for (const game::AutoplayResult& win : bot.Wins()) {
        stars += win.Stars;
    }
    std::printf("autoplay: %zu level%s won with %d stars, %zu lost, in %.1f s of game time\n",
                bot.Wins().size(), bot.Wins().size() == 1 ? "" : "s", stars, bot.Losses().size(),
                engine.Time().Time());
    std::fflush(stdout);
    engine.NotifyQuit();
    return 0;
}

// A run that a stop signal ended says so in its exit code, 128 + the signal as a shell reports a process the
// signal ended, so a caller can tell a cut-short script or demo from a finished one (the save is written
// either way). A run that failed for a reason of its own keeps its code.
int ExitCode(int code) {
    const int signal = engine::StopSignal::Received();
    return code == 0 && signal != 0 ? engine::StopSignal::ExitCode(signal) : code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Spadework: steer a shovel, dig the ground away, find what is buried."};
    Options options;
    app.add_flag("--headless", options.Headless, "run without a window or audio device, 1/60 s per frame");
    app.add_flag("--offscreen", options.Offscreen,
                 "render the same frames without a display (for screenshots)");
    app.add_option("--script", options.Script, "automation script to run, or - for standard input");
    app.add_option("--data-dir", options.DataDir, "folder for the save file and logs");
    app.add_option("--content", options.ContentDir, "content folder")->check(CLI::ExistingDirectory);
    app.add_option("--analytics-endpoint", options.AnalyticsEndpoint,
                   "address that receives every analytics event by HTTP POST");
    app.add_option("--time-url", options.TimeUrl,
                   "address whose HTTP Date header sets the network clock (instead of the content's)");
    app.add_option("--frames", options.Frames, "windowed: stop after this many frames")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot", options.Screenshot, "windowed: write the last frame to this PNG file");
    auto* demoSeconds = app.add_option("--demo-seconds", options.DemoSeconds, "length of the headless demo")
                            ->check(CLI::Validator(CheckDemoSeconds, "SECONDS"));
    app.add_flag("--autoplay", options.Autoplay,
                 "the bot plays: it steers the shovel through the joystick and taps through the screens");
    app.add_option("--autoplay-levels", options.AutoplayLevels,
                   "headless autoplay: stop once the bot has won this many levels and begun the next "
                   "(default: every level once)")
        ->check(CLI::PositiveNumber);
    app.add_option("--seed", options.Seed, "seed of every random choice of the game, to repeat a run");
    app.add_option("--app-mode", options.AppMode,
                   "Release (what a player sees), Debug (the development panel) or Creative (recordings); "
                   "the build's own mode by default")
        ->check(CLI::IsMember({"Debug", "Release", "Creative"}, CLI::ignore_case));
    CLI11_PARSE(app, argc, argv);
    options.DemoSecondsGiven = demoSeconds->count() > 0;

    // SIGINT and SIGTERM quit as closing the window does, in every mode; a script read from standard input
    // stops waiting for its next line.
    engine::StopSignal::Install(options.Script == "-");

    if (!options.DataDir.empty()) {
        engine::Storage::SetDataFolder(options.DataDir);
    }
    if (options.Seed) {
        game::Random::InitState(*options.Seed);
    }
    engine::Log::AddSink(std::make_shared<engine::TerminalLogSink>(isatty(STDERR_FILENO) != 0));
    auto fileSink = std::make_shared<engine::FileLogSink>(
        engine::Storage::Join(engine::Storage::DataFolder(), "spadework.log"));
    if (fileSink->IsOpen()) {
        engine::Log::AddSink(fileSink);
    }
    if (!options.AppMode.empty()) {
        game::BuildMode::RequestAppMode(game::BuildMode::ParseAppMode(options.AppMode));
    }

    // ---- Window start (render module) ----
    // Without a display (and without --offscreen) the game says so and plays its headless demo instead.
    engine::WindowOptions window;
    window.Offscreen = options.Offscreen;
    window.Frames = options.Frames;
    window.ScreenshotPath = options.Screenshot;
    if (options.Offscreen) {
        window.FixedFrameTime = 1.0 / 60.0;  // offscreen frames are repeatable
    }
    bool windowed = !options.Headless && options.Script.empty();
    if (windowed) {
        std::string why;
        if (!engine::Window::CanOpen(window, &why)) {
            engine::Log::Warning(why + ": the bot plays the autoplay demo instead, headless");
            options.Headless = true;
            options.Autoplay = true;
            windowed = false;
        }
    }
    // ---- end of window start ----

    engine::Engine::Settings settings;
    // Content lies beside the executable (a packaged game), under share/ (an installed one) or in the build
    // tree's top folder; --content names another.
    settings.ContentFolder =
        !options.ContentDir.empty()
            ? options.ContentDir
            : engine::Storage::FindContentFolder(engine::Storage::ExecutableFolder(), kGameScene);
    // An installed game is a player's game: the Release layout unless --app-mode asks for another.
    if (options.AppMode.empty() && settings.ContentFolder.ends_with("/share/spadework/content")) {
        game::BuildMode::RequestAppMode(game::AppMode::Release);
    }
    settings.Headless = options.Headless;
    settings.Sdk.DataFolder = engine::Storage::DataFolder();
    settings.Sdk.EventsEndpoint = options.AnalyticsEndpoint;
    // The sprite sheets are painted by the first start of a build and read back by the later ones, from the
    // data folder's cache.
    if (const std::string stamp = engine::Storage::ExecutableStamp(); !stamp.empty()) {
        const std::string cache = engine::Storage::Join(engine::Storage::DataFolder(), "Cache");
        engine::ui::EngineSprites().UseCacheFile(engine::Storage::Join(cache, "engine-sprites.bin"), stamp);
        game::GameSprites().UseCacheFile(engine::Storage::Join(cache, "game-sprites.bin"), stamp);
    }
    engine::Engine engine(settings);
    // What the program is made of, beside the engine's own scene, clocks, tweens, physics and audio. Within a
    // frame step, a module attached earlier works first: the console decides whether its panel holds the
    // pointer before the UI routes it.
    engine.Attach(engine::HapticsModule());
    engine.Attach(engine::AnimationModule());
    engine.Attach(engine::TerrainModule());
    engine.Attach(engine::RenderModule());
    engine.Attach(engine::CameraModule());
    engine.Attach(engine::ConsoleModule());
    engine.Attach(engine::UiModule());
    engine.Attach(game::GameModule());
    engine.Attach(game::AutoplayModule());
    try {
        engine.LoadContent();
        if (options.TimeUrl) {
            game::SetTimeUrl(engine, *options.TimeUrl);
        }
        game::StartGame(engine);
    } catch (const engine::ContentError& e) {
        engine::Log::Error(std::string("bad content: ") + e.what());
        return 1;
    }
    if (options.Autoplay) {
        game::SetAutoplay(engine.GetScene(), true);
    }

    if (!options.Script.empty()) {
        // Offscreen, a script's frames are rendered too, so it can take screenshots.
        std::unique_ptr<engine::WindowSession> session;
        if (options.Offscreen && !options.Headless) {
            session = engine::WindowSession::Open(engine, window);
            if (!session) {
                return 1;
            }
        }
        return ExitCode(RunScript(engine, options.Script));
    }
    if (windowed) {
        return ExitCode(engine::RunWindowed(engine, window));
    }
    if (options.Autoplay) {
        // Long enough for every authored level, with time to spare for a retry or two.
        constexpr double kAutoplayDemoLimit = 3600.0;
        return ExitCode(RunAutoplayDemo(engine,
                                        options.DemoSecondsGiven ? options.DemoSeconds : kAutoplayDemoLimit,
                                        !options.DemoSecondsGiven, options.AutoplayLevels));
    }
    return ExitCode(RunDemo(engine, options.DemoSeconds));
}

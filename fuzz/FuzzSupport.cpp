/*
 * Gives the fuzz targets their shared process-wide setup, a way to watch the log and a text
 * shortener for messages. Type registration, the content folder and the scratch folder are each
 * set up on first use and then reused for every later input. LogLines works per object instead:
 * its sink collects records from construction to destruction, and Problems picks out those worth
 * reporting.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraModule.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "game/GameBoot.h"

namespace fuzz {
namespace {

// Owns the scratch folder and removes it at exit.
class Scratch {
public:
    Scratch() {
        // In memory when the system has a folder for it and $TMPDIR names none: the save target writes and
        // flushes a few files for every input.
        std::error_code ec;
        const char* tmpdir = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset. With the error code overload, a missing /dev/shm gives
        // false instead of an exception, and the usual temporary folder is used.
        const std::filesystem::path base =
            !(tmpdir && *tmpdir) && std::filesystem::is_directory("/dev/shm", ec)
                ? std::filesystem::path("/dev/shm")
                : std::filesystem::temp_directory_path();
        std::string pattern = (base / "spadework-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and only afterwards does it hold the real folder name.
        if (!mkdtemp(pattern.data())) {
            throw std::runtime_error("cannot make a scratch folder under " + pattern);
        }
        Path = pattern;
    }
    ~Scratch() {
        // Taking an error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Path;
};

}  // namespace

void RegisterEveryType() {
    static std::once_flag once;
    std::call_once(once, [] {
        engine::RegisterPhysicsTypes();
        engine::RegisterAudioTypes();
        engine::tween::RegisterTweenTypes();
        engine::RegisterAnimationTypes();
        engine::RegisterTerrainTypes();
        engine::RegisterRenderTypes();
        engine::RegisterCameraModuleTypes();
        engine::RegisterUiTypes();
        game::RegisterGameTypes();
    });
}

// The search starts at the executable's folder, with scenes/game.json as the file to look for.
const std::string& ContentFolder() {
    static const std::string folder =
        engine::Storage::FindContentFolder(engine::Storage::ExecutableFolder(), "scenes/game.json");
    return folder;
}

// Statics are destroyed in reverse order of completion, so one whose constructor calls this is
// gone before the folder is removed.
const std::string& ScratchFolder() {
    static const Scratch scratch;
    return scratch.Path;
}

LogLines::LogLines() : _sink(std::make_shared<engine::MemoryLogSink>()) {
    engine::Log::AddSink(_sink);
}

LogLines::~LogLines() {
    engine::Log::RemoveSink(_sink.get());
}

// Everything above or below Info counts as a problem, since the test is for inequality.
std::vector<std::string> LogLines::Problems() const {
    std::vector<engine::LogRecord> records;
    _sink->Read(0, records);
    std::vector<std::string> out;
    for (const engine::LogRecord& record : records) {
        if (record.Level != engine::LogLevel::Info) {
            out.push_back(record.Text);
        }
    }
    return out;
}

void LogLines::Clear() {
    _sink->Clear();
}

// The limit excludes the dots: with a limit of 5, "abcdefg" becomes "abcde...". No quote marks are
// added.
std::string Quote(std::string_view text, size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    return std::string(text.substr(0, limit)) + "...";
}

}  // namespace fuzz

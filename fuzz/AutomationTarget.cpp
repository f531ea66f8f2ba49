// The automation driver's line handling under fuzzing: the input is one script line (what the driver reads
// up to a line end), run by the command table of an engine made of every module as the executable makes it,
// with no content and no game started, and answered as the driver answers.

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/AnimationModule.h"
#include "engine/camera/CameraModule.h"
#include "engine/console/ConsoleModule.h"
#include "engine/haptics/HapticsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/ui/UiModule.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/GameBoot.h"
#include "game/bot/AutoplayModule.h"

namespace fuzz {
namespace {

// The engine the lines run on; made again after a line made it quit.
class AutomationBench {
public:
    static AutomationBench& Get() {
        static AutomationBench bench;
        return bench;
    }

    engine::Engine& Engine() {
        if (!_engine || _engine->HasQuit()) {
            _engine.reset();
            _engine = Make();
        }
        return *_engine;
    }

private:
    // The first engine is made here, so whatever process-wide state it sets up (the log's sinks) outlives
    // the bench at exit.
    AutomationBench() {
        engine::Storage::SetDataFolder(ScratchFolder());
        _engine = Make();
    }

    static std::unique_ptr<engine::Engine> Make() {
        engine::Engine::Settings settings;
        settings.Headless = true;
        auto made = std::make_unique<engine::Engine>(settings);
        made->Attach(engine::HapticsModule());
        made->Attach(engine::AnimationModule());
        made->Attach(engine::TerrainModule());
        made->Attach(engine::RenderModule());
        made->Attach(engine::CameraModule());
        made->Attach(engine::ConsoleModule());
        made->Attach(engine::UiModule());
        made->Attach(game::GameModule());
        made->Attach(game::AutoplayModule());
        return made;
    }

    std::unique_ptr<engine::Engine> _engine;
};

// The first number of the answer that has no JSON form (it would be written as null), if any.
std::optional<double> NonFinite(const engine::Json& value) {
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        return value.get<double>();
    }
    if (value.is_structured()) {
        for (const engine::Json& member : value) {
            if (std::optional<double> found = NonFinite(member)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

void RunAutomationLine(std::string_view input) {
    const std::string line(input.substr(0, input.find('\n')));
    engine::Engine& engine = AutomationBench::Get().Engine();
    const std::optional<engine::Json> answer = engine.GetAutomation().Execute(line);
    // A line that sent the game to the background leaves it there only for this input.
    if (!engine.HasQuit() && engine.IsPaused()) {
        engine.NotifyPause(false);
    }
    if (!answer) {
        return;
    }
    if (std::optional<double> number = NonFinite(*answer)) {
        throw BrokenPromise("the answer holds " + std::to_string(*number) + ", which JSON cannot hold");
    }
    // Written as the driver writes it, and read back as a script reads it.
    const engine::Json back = engine::Json::parse(answer->dump());
    const auto ok = back.find("ok");
    const auto verb = back.find("verb");
    if (!back.is_object() || ok == back.end() || !ok->is_boolean() || verb == back.end() ||
        !verb->is_string()) {
        throw BrokenPromise("an answer without ok and verb: " + Quote(back.dump()));
    }
    if (!ok->get<bool>()) {
        const auto error = back.find("error");
        if (error == back.end() || !error->is_string() || error->get<std::string>().empty()) {
            throw BrokenPromise("a refusal that does not say why: " + Quote(back.dump()));
        }
    }
}

}  // namespace fuzz

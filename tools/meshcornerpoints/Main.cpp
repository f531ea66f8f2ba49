// meshcornerpoints: places the corner points of item templates, the points by which the game judges a
// buried item dug out. It loads the content folder as the game does, merges each template's meshes, and
// writes "Point 1" .. "Point 4" under the template's root with its ItemMonoProvider naming them.
//
//     meshcornerpoints [--content DIR] [--check] templates/items [templates/decor/pebble ...]
//
// An argument is a template id or a folder of templates below the content folder. With --check nothing is
// written and the exit code says whether every template is up to date.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationModule.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraModule.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/BuiltinAssets.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Storage.h"
#include "engine/terrain/TerrainModule.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiModule.h"
#include "game/GameBoot.h"
#include "meshcornerpoints/TemplateCornerPoints.h"

namespace {

// The types of every module the content names, as the game's modules register them when they attach.
void RegisterContentTypes() {
    engine::RegisterPhysicsTypes();
    engine::RegisterAudioTypes();
    engine::tween::RegisterTweenTypes();
    engine::RegisterAnimationTypes();
    engine::RegisterTerrainTypes();
    engine::RegisterRenderTypes();
    engine::RegisterCameraModuleTypes();
    engine::RegisterUiTypes();
    game::RegisterGameTypes();
}

// The template ids an argument names: itself, or every document of the folder it names, in name order.
std::vector<std::string> TemplateIds(const std::string& content, const std::string& argument) {
    namespace fs = std::filesystem;
    fs::path folder = fs::path(content) / argument;
    if (!fs::is_directory(folder)) {
        return {argument};
    }
    std::vector<std::string> ids;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            ids.push_back(argument + "/" + entry.path().stem().string());
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Places the corner points of item templates"};
    std::string content;
    bool check = false;
    std::vector<std::string> arguments;
    app.add_option("--content", content, "the content folder (default: the build tree's)");
    app.add_flag("--check", check, "write nothing; exit 1 when a template is out of date");
    app.add_option("templates", arguments, "template ids or folders of templates")->required();
    CLI11_PARSE(app, argc, argv);

    engine::Log::AddSink(std::make_shared<engine::TerminalLogSink>(false));
    if (content.empty()) {
        content = engine::Storage::FindContentFolder(engine::Storage::ExecutableFolder(), "scenes/game.json");
    }
    if (content.empty()) {
        std::fprintf(stderr, "meshcornerpoints: no content folder found; give one with --content\n");
        return 2;
    }
    RegisterContentTypes();
    engine::Assets db;
    engine::AddBuiltinRenderAssets(db);
    try {
        db.LoadFolder(content);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "meshcornerpoints: %s\n", e.what());
        return 2;
    }

    int failed = 0, stale = 0;
    for (const std::string& argument : arguments) {
        for (const std::string& id : TemplateIds(content, argument)) {
            meshcornerpoints::TemplateOutcome outcome =
                meshcornerpoints::UpdateTemplate(db, id, engine::Storage::Join(content, id + ".json"), check);
            std::printf("%s\n", outcome.Message.c_str());
            failed += !outcome.Ok;
            stale += outcome.Ok && outcome.Changed;
        }
    }
    if (failed > 0) {
        return 1;
    }
    return check && stale > 0 ? 1 : 0;
}

// The content loader under fuzzing: the input is one document, loaded into a fresh asset database beside the
// built-in render assets and a few shipped documents that templates name (the layer names, the empty
// template, the UI animation controllers), then copied into a scene as the game copies templates.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/BuiltinAssets.h"
#include "engine/scene/Assets.h"
#include "engine/storage/Storage.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"

namespace fuzz {
namespace {

constexpr const char* kId = "templates/fuzz";
constexpr const char* kFile = "templates/fuzz.json";

// The shipped documents loaded with each input, read once a process.
const std::vector<engine::Assets::Document>& Companions() {
    static const std::vector<engine::Assets::Document> documents = [] {
        RegisterEveryType();
        engine::Storage::SetDataFolder(ScratchFolder());
        std::vector<engine::Assets::Document> out;
        for (const char* id : {"settings/layers", "templates/empty", "anim/ui_element", "anim/ui_button"}) {
            const std::string file = ContentFolder() + "/" + id + ".json";
            std::optional<std::string> text = engine::Storage::ReadFile(file);
            if (!text) {
                throw std::runtime_error("cannot read the content file " + file);
            }
            out.push_back({id, file, *text});
        }
        return out;
    }();
    return documents;
}

}  // namespace

void LoadContentDocument(std::string_view input) {
    std::vector<engine::Assets::Document> documents = Companions();
    documents.push_back({kId, kFile, std::string(input)});
    engine::Assets assets;
    engine::AddBuiltinRenderAssets(assets);
    try {
        assets.LoadDocuments(documents);
    } catch (const engine::ContentError& e) {
        if (!std::string_view(e.what()).starts_with(kFile)) {
            throw BrokenPromise(std::string("a content error that does not start with its file: ") +
                                Quote(e.what()));
        }
        return;
    }
    if (const auto* document = assets.Find<engine::Template>(kId)) {
        engine::Scene scene(false);
        document->InstantiateAll(scene);
    }
}

}  // namespace fuzz

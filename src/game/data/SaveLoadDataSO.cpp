#include "game/data/SaveLoadDataSO.h"

#include <fmt/format.h>

#include <ctime>
#include <stdexcept>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/storage/Storage.h"
#include "game/core/Utility.h"

namespace game {
namespace {

const engine::TypeInfo& SavedFields(const SaveLoadDataSO& data) {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeid(data));
    if (!info) {
        throw std::logic_error("the saved type " + engine::ReadableTypeName(typeid(data)) +
                               " is not registered");
    }
    return *info;
}

// A free name beside the save for a file that could not be read.
std::string CorruptCopyPath(const std::string& path) {
    std::string base = fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
    std::string candidate = base;
    for (int n = 2; engine::Storage::Exists(candidate); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

}  // namespace

std::string SaveLoadDataSO::SavePath() const {
    return engine::Storage::Join(Utility::GetDataPath(), SaveTypeName() + ".json");
}

std::string SaveLoadDataSO::ToJson() const {
    return SavedFields(*this).WriteFields(this).dump();
}

void SaveLoadDataSO::SaveData() {
    std::string text = ToJson();
    engine::Log::Info(text);
    std::string folder = Utility::GetDataPath();
    engine::Storage::CreateFolder(folder);
    std::string error;
    if (!engine::Storage::WriteFileAtomic(SavePath(), text, &error)) {
        throw std::runtime_error("cannot write the save file: " + error);
    }
}

void SaveLoadDataSO::LoadData() {
    std::string path = SavePath();
    if (!engine::Storage::Exists(path)) {
        return;
    }
    std::optional<std::string> text = engine::Storage::ReadFile(path);
    if (!text) {
        engine::Log::Error("Cannot read the save file '" + path +
                           "'; the game goes on with the start values");
        return;
    }
    engine::Log::Info(*text);

    std::vector<std::string> problems;
    engine::Json document;
    try {
        document = engine::Json::parse(*text);
        if (!document.is_object()) {
            problems.push_back("it is not a JSON object");
        }
    } catch (const engine::Json::parse_error& e) {
        problems.push_back(std::string("it is not valid JSON (") + e.what() + ")");
    }

    if (problems.empty()) {
        const engine::TypeInfo& info = SavedFields(*this);
        engine::ReadContext ctx;
        ctx.File = SaveTypeName() + ".json";
        for (auto it = document.begin(); it != document.end(); ++it) {
            const engine::FieldInfo* field = info.FindField(it.key());
            if (!field) {
                continue;  // a field this version no longer keeps
            }
            // A field that fails part-way through is put back as it was, so it keeps its start value.
            engine::Json before = field->Write(this);
            ctx.FieldPath = it.key();
            try {
                field->Read(this, it.value(), ctx);
            } catch (const std::exception& e) {
                field->Read(this, before, ctx);
                problems.push_back(e.what());
            }
        }
    }

    if (!problems.empty()) {
        std::string kept = CorruptCopyPath(path);
        std::string renameError;
        std::string where = engine::Storage::Rename(path, kept, &renameError)
                                ? "the damaged file was kept as '" + kept + "'"
                                : "the damaged file could not be moved aside (" + renameError + ")";
        std::string what;
        for (const std::string& p : problems) {
            what += (what.empty() ? "" : "; ") + p;
        }
        engine::Log::Error(fmt::format(
            "The save file '{}' is damaged: {}. The game goes on with the start values for what could not be "
            "read; {}.",
            path, what, where));
    }
}

}  // namespace game

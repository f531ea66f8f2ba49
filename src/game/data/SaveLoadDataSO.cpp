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
    _canOverwrite = false;
    std::string path = SavePath();
    if (!engine::Storage::Exists(path)) {
        _canOverwrite = true;
        return;
    }
    std::optional<std::string> text = engine::Storage::ReadFile(path);
    if (!text) {
        engine::Log::Error("Cannot read the save file '" + path +
                           "'; the game goes on with the start values and leaves the file as it is");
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
    } catch (const engine::Json::exception& e) {
        // Parse errors, and numbers past the range of a double.
        problems.push_back(std::string("it is not valid JSON (") + e.what() + ")");
    }

    if (problems.empty()) {
        const engine::TypeInfo& info = SavedFields(*this);
        engine::ReadContext ctx;
        ctx.File = SaveTypeName() + ".json";
        ctx.IgnoreUnknownMembers = true;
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
        std::vector<std::string> warnings;
        CheckLoadedValues(warnings);
        for (const std::string& w : warnings) {
            engine::Log::Warning(fmt::format("The save file '{}': {}", path, w));
        }
    }

    if (problems.empty()) {
        _canOverwrite = true;
        return;
    }
    std::string what;
    for (const std::string& p : problems) {
        what += (what.empty() ? "" : "; ") + p;
    }
    // The damaged file is copied aside before the repaired save replaces it, so at every moment the save
    // folder holds either the old file or the repaired one, and the old one is kept.
    std::string kept = CorruptCopyPath(path);
    std::string copyError;
    if (!engine::Storage::WriteFileAtomic(kept, *text, &copyError)) {
        engine::Log::Error(fmt::format(
            "The save file '{}' is damaged: {}. The game goes on with the start values for what could not be "
            "read; the damaged file could not be copied aside ({}), so it is left as it is and progress is "
            "not saved.",
            path, what, copyError));
        return;
    }
    _canOverwrite = true;
    std::string saved = "the repaired save was written";
    try {
        SaveData();
    } catch (const std::exception& e) {
        saved = fmt::format("the repaired save could not be written ({})", e.what());
    }
    engine::Log::Error(fmt::format(
        "The save file '{}' is damaged: {}. The game goes on with the start values for what could not be "
        "read; the damaged file was kept as '{}' and {}.",
        path, what, kept, saved));
}

}  // namespace game

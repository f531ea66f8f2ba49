#include "game/data/SaveLoadDataSO.h"

#include <fmt/format.h>

#include <ctime>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/storage/Storage.h"
#include "game/core/Utility.h"

namespace game {
namespace {

// typeid on a reference to a polymorphic object yields the dynamic type, so the lookup finds the
// derived asset's own fields, not those of this base.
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
    // With the path "P.json" at Unix time 1700000000 the name is "P.json.corrupt-1700000000". If
    // that is taken, the loop tries the same name with "-2", then "-3", so an earlier copy is not
    // overwritten.
    std::string base = fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
    std::string candidate = base;
    for (int n = 2; engine::Storage::Exists(candidate); ++n) {
        candidate = fmt::format("{}-{}", base, n);
    }
    return candidate;
}

// A save is a few kilobytes; one far past that is logged by its start only.
constexpr size_t kLoggedTextLimit = 1u << 20;

std::string LoggedText(const std::string& text) {
    if (text.size() <= kLoggedTextLimit) {
        return text;
    }
    return fmt::format("{}... (the file holds {} bytes; the rest is not logged)",
                       text.substr(0, kLoggedTextLimit), text.size());
}

// Whether a keyed table can hold a key as the file gives it; names and wrong types are left to the field's
// reader.
bool CanHold(const std::function<bool(long long)>& keys, const engine::Json& key) {
    if (!key.is_number_integer()) {
        return true;
    }
    if (key.is_number_unsigned()) {
        const auto n = key.get<unsigned long long>();
        return std::in_range<long long>(n) && keys(static_cast<long long>(n));
    }
    return keys(key.get<long long>());
}

// Builds the save document from the parser's events, leaving out what the game cannot use: top-level members
// that no field knows, list entries past a field's length and keyed-table entries whose keys the field cannot
// hold, with their values (which pair with them by position; when the values come first, as the game never
// writes them, the table is left whole for the field's reader). Counts what it drops by field, and the known
// fields it meets.
class SaveDocumentBuilder {
public:
    SaveDocumentBuilder(const engine::TypeInfo& fields, const SaveLoadDataSO::EntryLimits& limits)
        : _fields(fields), _limits(limits) {}

    engine::Json& Document() { return _root; }
    const std::string& Error() const { return _error; }
    size_t KnownFields() const { return _knownFields; }
    const std::map<std::string, size_t>& Dropped() const { return _dropped; }

    // The parser's events.
    bool null() { return Add(nullptr); }
    bool boolean(bool value) { return Add(value); }
    bool number_integer(engine::Json::number_integer_t value) { return Add(value); }
    bool number_unsigned(engine::Json::number_unsigned_t value) { return Add(value); }
    bool number_float(engine::Json::number_float_t value, const engine::Json::string_t&) {
        return Add(value);
    }
    bool string(engine::Json::string_t& value) { return Add(std::move(value)); }
    bool binary(engine::Json::binary_t& value) { return Add(engine::Json::binary(std::move(value))); }
    bool start_object(std::size_t) { return Open(engine::Json::value_t::object); }
    bool key(engine::Json::string_t& key) {
        if (_frames.back().Kind != Role::Skipped) {
            _frames.back().Key = key;
        }
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(engine::Json::value_t::array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _error = e.what();
        return false;
    }

private:
    using Type = engine::Json::value_t;
    enum class Role { Plain, Skipped, Top, List, Table, TableKeys, TableValues };
    // An object or array being read.
    struct Frame {
        Role Kind = Role::Plain;
        engine::Json* Value = nullptr;
        std::string Key;                                       // objects: the member being read
        size_t Index = 0;                                      // arrays: the next element's position
        std::string Field;                                     // the saved field it lies in
        size_t Limit = 0;                                      // lists: the most entries kept
        const std::function<bool(long long)>* Keys = nullptr;  // tables: the keys kept
        std::vector<bool> KeptKeys;                            // tables: whether each key was kept
        bool KeysRead = false;                                 // tables: keyData has begun
        bool ValuesRead = false;                               // tables: valueData has begun
    };

    bool Add(engine::Json value) {
        Frame place;
        if (Decide(value.type(), &value, place) != Role::Skipped) {
            Insert(std::move(value));
        }
        return true;
    }
    // A left-out entry costs no allocation: nothing is built for it, not even its empty container.
    bool Open(Type type) {
        Frame frame;
        frame.Kind = Decide(type, nullptr, frame);
        if (frame.Kind == Role::TableKeys) {
            Frame& table = _frames.back();
            table.KeptKeys.clear();
            table.KeysRead = true;
        } else if (frame.Kind == Role::TableValues) {
            _frames.back().ValuesRead = true;
        }
        if (frame.Kind != Role::Skipped) {
            frame.Value = Insert(engine::Json(type));
        }
        _frames.push_back(std::move(frame));
        return true;
    }
    bool Close() {
        _frames.pop_back();
        return true;
    }

    // What a value of `type` arriving in the innermost frame becomes: Skipped when it is left out. `scalar`
    // is the value itself unless it is a container; `frame` receives what a container needs to know of its
    // field.
    Role Decide(Type type, const engine::Json* scalar, Frame& frame) {
        if (_frames.empty()) {
            return type == Type::object ? Role::Top : Role::Plain;
        }
        Frame& parent = _frames.back();
        if (parent.Kind == Role::Skipped) {
            return Role::Skipped;
        }
        frame.Field = parent.Field;
        switch (parent.Kind) {
            case Role::Skipped:
            case Role::Plain:
                return Role::Plain;
            case Role::Top: {
                if (!_fields.FindField(parent.Key)) {
                    return Role::Skipped;  // a field this version does not keep
                }
                ++_knownFields;
                frame.Field = parent.Key;
                auto list = _limits.ListLengths.find(parent.Key);
                if (list != _limits.ListLengths.end() && type == Type::array) {
                    frame.Limit = list->second;
                    return Role::List;
                }
                auto keys = _limits.Keys.find(parent.Key);
                if (keys != _limits.Keys.end() && type == Type::object) {
                    frame.Keys = &keys->second;
                    return Role::Table;
                }
                return Role::Plain;
            }
            case Role::List:
                if (parent.Index++ < parent.Limit) {
                    return Role::Plain;
                }
                ++_dropped[parent.Field];
                return Role::Skipped;
            case Role::Table:
                if (type == Type::array && parent.Key == "keyData") {
                    return Role::TableKeys;
                }
                if (type == Type::array && parent.Key == "valueData") {
                    return Role::TableValues;
                }
                return Role::Plain;
            case Role::TableKeys: {
                // Values that came first are all kept, so every key stays to pair with its own.
                Frame& table = _frames[_frames.size() - 2];
                const bool kept = table.ValuesRead || !scalar || CanHold(*table.Keys, *scalar);
                table.KeptKeys.push_back(kept);
                if (!kept) {
                    ++_dropped[parent.Field];
                    return Role::Skipped;
                }
                return Role::Plain;
            }
            case Role::TableValues: {
                const Frame& table = _frames[_frames.size() - 2];
                const size_t at = parent.Index++;
                const bool kept = !table.KeysRead || (at < table.KeptKeys.size() && table.KeptKeys[at]);
                return kept ? Role::Plain : Role::Skipped;
            }
        }
        return Role::Plain;
    }

    // Puts a kept value into the innermost frame (or makes it the document).
    engine::Json* Insert(engine::Json value) {
        if (_frames.empty()) {
            _root = std::move(value);
            return &_root;
        }
        engine::Json& container = *_frames.back().Value;
        if (container.is_array()) {
            container.push_back(std::move(value));
            return &container.back();
        }
        engine::Json& member = container[_frames.back().Key];
        member = std::move(value);
        return &member;
    }

    const engine::TypeInfo& _fields;
    const SaveLoadDataSO::EntryLimits& _limits;
    engine::Json _root;
    std::vector<Frame> _frames;
    std::string _error;
    size_t _knownFields = 0;
    std::map<std::string, size_t> _dropped;
};

}  // namespace

void SaveLoadDataSO::LoadReport::Dropped(const std::string& field, size_t count) {
    if (count > 0) {
        At(field).Dropped += count;
    }
}

void SaveLoadDataSO::LoadReport::Fixed(const std::string& field, std::string what) {
    At(field).Fixes.push_back(std::move(what));
}

std::vector<std::string> SaveLoadDataSO::LoadReport::Lines() const {
    std::vector<std::string> lines;
    for (const Field& field : _fields) {
        std::vector<std::string> parts;
        if (field.Dropped > 0) {
            parts.push_back(fmt::format("dropped {} {} that the game cannot hold", field.Dropped,
                                        field.Dropped == 1 ? "entry" : "entries"));
        }
        parts.insert(parts.end(), field.Fixes.begin(), field.Fixes.end());
        lines.push_back(fmt::format("field '{}': {}", field.Name, fmt::join(parts, ", ")));
    }
    return lines;
}

SaveLoadDataSO::LoadReport::Field& SaveLoadDataSO::LoadReport::At(const std::string& name) {
    for (Field& field : _fields) {
        if (field.Name == name) {
            return field;
        }
    }
    return _fields.emplace_back(Field{name, 0, {}});
}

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
    engine::Log::Info(LoggedText(*text));

    std::vector<std::string> problems;
    const engine::TypeInfo& info = SavedFields(*this);
    const EntryLimits limits = SavedEntryLimits();
    SaveDocumentBuilder builder(info, limits);
    engine::Json& document = builder.Document();
    // Parse errors, and numbers past the range of a double.
    if (!engine::Json::sax_parse(*text, &builder)) {
        problems.push_back("it is not valid JSON (" + builder.Error() + ")");
    } else if (!document.is_object()) {
        problems.push_back("it is not a JSON object");
    } else if (builder.KnownFields() == 0) {
        problems.push_back("it holds no field this game keeps");
    }

    if (problems.empty()) {
        engine::ReadContext ctx;
        ctx.File = SaveTypeName() + ".json";
        ctx.IgnoreUnknownMembers = true;
        for (auto it = document.begin(); it != document.end(); ++it) {
            const engine::FieldInfo* field = info.FindField(it.key());
            if (!field) {
                continue;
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
        LoadReport report;
        for (const auto& [field, count] : builder.Dropped()) {
            report.Dropped(field, count);
        }
        CheckLoadedValues(report);
        for (const std::string& line : report.Lines()) {
            engine::Log::Warning(fmt::format("The save file '{}': {}", path, line));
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

/*
 * Sends log records to a set of sinks and translates the rich text tags in messages for terminals.
 * Log::Write stamps a message with its level and the current frame, counts it and passes it to the
 * sinks in turn, under one mutex that also guards the sink list, the frame and the counts. The
 * terminal sink turns tags into escape codes or strips them, while the file and memory sinks keep
 * the text as given. The file sink rotates by size, and the memory sink numbers its lines so that
 * readers can ask for what is new.
 */
#include "engine/log/Log.h"

#include "engine/core/Color.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

namespace engine {
namespace {

struct LogState {
    std::mutex Mutex;
    std::vector<std::shared_ptr<LogSink>> Sinks;
    bool DefaultInstalled = false;
    uint64_t Frame = 0;
    std::array<uint64_t, 3> Counts{};
};

LogState& State() {
    static LogState state;
    return state;
}

struct NamedColour {
    std::string_view Name;
    int R, G, B;
};

constexpr NamedColour kColours[] = {
    {"white", 255, 255, 255}, {"black", 0, 0, 0},       {"red", 255, 64, 64},    {"green", 64, 200, 64},
    {"blue", 80, 120, 255},   {"yellow", 255, 230, 0},  {"orange", 255, 165, 0}, {"cyan", 0, 220, 220},
    {"magenta", 255, 0, 255}, {"grey", 160, 160, 160},  {"gray", 160, 160, 160}, {"lime", 0, 255, 0},
    {"purple", 160, 32, 240}, {"warning", 255, 200, 0}, {"brown", 165, 100, 42}, {"pink", 255, 120, 200},
};

// Accepts a hex colour or a name from the table, with or without quotes. Names are matched
// exactly, so "Red" is not found; on false the outputs keep the caller's values.
bool ParseColour(std::string_view value, int& r, int& g, int& b) {
    if (!value.empty() && value.front() == '"') {
        value.remove_prefix(1);
    }
    if (!value.empty() && value.back() == '"') {
        value.remove_suffix(1);
    }
    if (!value.empty() && value.front() == '#') {
        Color c;
        if (!ParseHexColor(value, c)) {
            return false;
        }
        r = static_cast<int>(c.r * 255.0f + 0.5f);
        g = static_cast<int>(c.g * 255.0f + 0.5f);
        b = static_cast<int>(c.b * 255.0f + 0.5f);
        return true;
    }
    for (const auto& c : kColours) {
        if (c.Name == value) {
            r = c.R;
            g = c.G;
            b = c.B;
            return true;
        }
    }
    return false;
}

// Walks the text and hands each tag and each run of plain text to the callbacks. Text that looks like a tag
// but is not one we know stays as text.
template <class OnText, class OnTag>
void WalkRichText(std::string_view text, OnText onText, OnTag onTag) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                // The part before '=', less a leading slash, decides: "size=20" and "/size" both
                // match size. onTag still gets the whole tag.
                std::string_view name = tag.substr(0, tag.find('='));
                if (!name.empty() && name.front() == '/') {
                    name.remove_prefix(1);
                }
                static constexpr std::string_view kKnown[] = {"color", "b", "i", "size", "sprite", "u", "s"};
                if (std::find(std::begin(kKnown), std::end(kKnown), name) != std::end(kKnown)) {
                    onTag(tag);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Searching from i + 1 steps past a '<' that opened no known tag, so the loop moves on: "a
        // < b" comes out as "a " and "< b".
        size_t next = text.find('<', i + 1);
        if (next == std::string_view::npos) {
            next = text.size();
        }
        onText(text.substr(i, next - i));
        i = next;
    }
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    WalkRichText(
        text, [&](std::string_view t) { out.append(t); }, [](std::string_view) {});
    return out;
}

std::string RichTextToAnsi(std::string_view text) {
    std::string out;
    std::vector<std::string> colourStack;
    bool bold = false;
    // A reset clears bold and colour together, so what is still open is set again: closing an
    // inner colour brings back the outer one and keeps bold.
    auto reapply = [&] {
        out += "\x1b[0m";
        if (bold) {
            out += "\x1b[1m";
        }
        if (!colourStack.empty()) {
            out += colourStack.back();
        }
    };
    WalkRichText(
        text, [&](std::string_view t) { out.append(t); },
        [&](std::string_view tag) {
            if (tag.starts_with("color=")) {
                int r = 255, g = 255, b = 255;
                // An unknown colour stays white but is still pushed, so its closing tag does not
                // pop the colour outside it.
                ParseColour(tag.substr(6), r, g, b);
                colourStack.push_back(fmt::format("\x1b[38;2;{};{};{}m", r, g, b));
                reapply();
            } else if (tag == "/color") {
                if (!colourStack.empty()) {
                    colourStack.pop_back();
                }
                reapply();
            } else if (tag == "b") {
                bold = true;
                reapply();
            } else if (tag == "/b") {
                bold = false;
                reapply();
            }
        });
    // Tags left open must not colour the terminal output that follows.
    if (bold || !colourStack.empty()) {
        out += "\x1b[0m";
    }
    return out;
}

TerminalLogSink::TerminalLogSink(bool useColours) : _useColours(useColours) {}

void TerminalLogSink::Write(const LogRecord& record) {
    std::string text = _useColours ? RichTextToAnsi(record.Text) : StripRichText(record.Text);
    const char* prefix =
        record.Level == LogLevel::Error     ? (_useColours ? "\x1b[31m[error]\x1b[0m " : "[error] ")
        : record.Level == LogLevel::Warning ? (_useColours ? "\x1b[33m[warn]\x1b[0m " : "[warn] ")
                                            : "";
    std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}

FileLogSink::FileLogSink(const std::string& path, size_t maxBytes, int keptFiles)
    : _path(path), _maxBytes(maxBytes), _keptFiles(std::max(keptFiles, 0)) {
    // Appends, so lines from earlier runs stay and their bytes count towards the limit. If the
    // open fails, _file is null and Write drops its records.
    _file = std::fopen(path.c_str(), "a");
    if (_file && std::fseek(_file, 0, SEEK_END) == 0) {
        const long size = std::ftell(_file);
        _size = size > 0 ? static_cast<size_t>(size) : 0;
    }
}

FileLogSink::~FileLogSink() {
    if (_file) {
        std::fclose(_file);
    }
}

// Puts the number before the extension: "logs/game.log" with 2 gives "logs/game.2.log".
std::string FileLogSink::RotatedPath(const std::string& path, int n) {
    const std::filesystem::path p(path);
    return (p.parent_path() / (p.stem().string() + "." + std::to_string(n) + p.extension().string()))
        .string();
}

void FileLogSink::Write(const LogRecord& record) {
    if (!_file) {
        return;
    }
    const std::string line = fmt::format("[{}] {}: {}\n", record.Frame, LevelName(record.Level), record.Text);
    // With 90 bytes written and a limit of 100, a 20-byte line rotates first and opens the new
    // file. An empty file takes a line of any length, since rotating would not help.
    if (_size > 0 && _size + line.size() > _maxBytes) {
        Rotate();
        if (!_file) {
            return;
        }
    }
    std::fwrite(line.data(), 1, line.size(), _file);
    std::fflush(_file);
    _size += line.size();
}

// The full file becomes the first older one, each older one moves up a place and the last is dropped.
void FileLogSink::Rotate() {
    std::fclose(_file);
    // Passing ec keeps a failed remove or rename from throwing; its value is ignored, as older
    // files may not exist yet.
    std::error_code ec;
    if (_keptFiles == 0) {
        std::filesystem::remove(_path, ec);
    } else {
        std::filesystem::remove(RotatedPath(_path, _keptFiles), ec);
        // Goes from oldest to newest so that no file is overwritten before it has moved: with
        // three kept, 3 is removed, 2 becomes 3, 1 becomes 2 and the full file becomes 1.
        for (int n = _keptFiles - 1; n >= 1; --n) {
            std::filesystem::rename(RotatedPath(_path, n), RotatedPath(_path, n + 1), ec);
        }
        std::filesystem::rename(_path, RotatedPath(_path, 1), ec);
    }
    _file = std::fopen(_path.c_str(), "a");
    _size = 0;
}

void MemoryLogSink::Write(const LogRecord& record) {
    _lines.emplace_back(++_sequence, record);
    while (_lines.size() > _capacity) {
        _lines.pop_front();
    }
}

uint64_t MemoryLogSink::Read(uint64_t after, std::vector<LogRecord>& out) const {
    for (const auto& [seq, record] : _lines) {
        if (seq > after) {
            out.push_back(record);
        }
    }
    return _sequence;
}

void MemoryLogSink::Clear() {
    // _sequence is left alone, so positions held by readers stay valid.
    _lines.clear();
}

void Log::Write(LogLevel level, std::string text) {
    LogState& state = State();
    // Held while the sinks write, so records reach them one at a time; a sink must not log from
    // its Write, as this mutex is not recursive.
    std::lock_guard lock(state.Mutex);
    // With no sink added, the first message installs a terminal one, coloured if stderr is a
    // terminal.
    if (state.Sinks.empty() && !state.DefaultInstalled) {
        state.Sinks.push_back(std::make_shared<TerminalLogSink>(isatty(STDERR_FILENO) != 0));
        state.DefaultInstalled = true;
    }
    state.Counts[static_cast<size_t>(level)]++;
    LogRecord record{level, std::move(text), state.Frame};
    for (const auto& sink : state.Sinks) {
        sink->Write(record);
    }
}

LogSink* Log::AddSink(std::shared_ptr<LogSink> sink) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    // Keeps the terminal sink from being installed later, even if this sink is removed again.
    state.DefaultInstalled = true;
    state.Sinks.push_back(std::move(sink));
    return state.Sinks.back().get();
}

void Log::RemoveSink(LogSink* sink) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    std::erase_if(state.Sinks, [sink](const auto& s) { return s.get() == sink; });
}

void Log::ClearSinks() {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.Sinks.clear();
    // Lets the next message install the terminal sink again, which RemoveSink does not do.
    state.DefaultInstalled = false;
}

void Log::SetFrame(uint64_t frame) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    state.Frame = frame;
}

uint64_t Log::Count(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.Mutex);
    return state.Counts[static_cast<size_t>(level)];
}

}  // namespace engine

#pragma once
// The engine's log: info, warning and error lines with the game's rich-text tags kept as written.
// Sinks decide how a line is shown: the terminal renders <color=...> and <b> as ANSI colours (plain text when
// not a terminal), the log file keeps the tags, the memory ring feeds the automation driver's "get log".

#include <fmt/format.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// One line of the log.
struct LogRecord {
    LogLevel Level = LogLevel::Info;
    std::string Text;
    uint64_t Frame = 0;
};

/// Where log lines go. Sinks are called on the thread that logs; the logger serialises the calls.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogRecord& record) = 0;
};

/// Writes to stderr, turning colour and bold tags into ANSI sequences when stderr is a terminal and stripping
/// them otherwise.
class TerminalLogSink : public LogSink {
public:
    explicit TerminalLogSink(bool useColours);
    void Write(const LogRecord& record) override;

private:
    bool _useColours;
};

/// Appends lines to a file exactly as written (tags kept), one per line, prefixed with frame and level.
/// The file is kept to a size: when a line would take it past `maxBytes`, it moves aside as "<name>.1<ext>"
/// (older ones move up to "<name>.<keptFiles><ext>", the oldest goes) and a new file begins, so the log never
/// holds more than about (keptFiles + 1) × maxBytes. A line longer than the cap gets a file of its own.
class FileLogSink : public LogSink {
public:
    static constexpr size_t kDefaultMaxBytes = 4u << 20;
    static constexpr int kDefaultKeptFiles = 3;

    explicit FileLogSink(const std::string& path, size_t maxBytes = kDefaultMaxBytes,
                         int keptFiles = kDefaultKeptFiles);
    ~FileLogSink() override;
    bool IsOpen() const { return _file != nullptr; }
    void Write(const LogRecord& record) override;

    /// The n-th older file of a log at `path`: "spadework.log" gives "spadework.<n>.log".
    static std::string RotatedPath(const std::string& path, int n);

private:
    void Rotate();

    std::string _path;
    size_t _maxBytes;
    int _keptFiles;
    size_t _size = 0;
    std::FILE* _file = nullptr;
};

/// Keeps the last lines in memory for the automation driver.
class MemoryLogSink : public LogSink {
public:
    explicit MemoryLogSink(size_t capacity = 2000) : _capacity(capacity) {}
    void Write(const LogRecord& record) override;
    /// Lines with a sequence number greater than `after`; returns the newest sequence number.
    uint64_t Read(uint64_t after, std::vector<LogRecord>& out) const;
    void Clear();

private:
    size_t _capacity;
    uint64_t _sequence = 0;
    std::deque<std::pair<uint64_t, LogRecord>> _lines;
};

/// The log. One process-wide instance serves the engine and the game; sinks are added by the application.
class Log {
public:
    /// Writes a line at the given level to every sink.
    static void Write(LogLevel level, std::string text);
    static void Info(std::string text) { Write(LogLevel::Info, std::move(text)); }
    static void Warning(std::string text) { Write(LogLevel::Warning, std::move(text)); }
    static void Error(std::string text) { Write(LogLevel::Error, std::move(text)); }

    /// Adds a sink; returns it for later removal.
    static LogSink* AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(LogSink* sink);
    /// Removes every sink (the default terminal sink comes back when a line is logged with no sink at all).
    static void ClearSinks();
    /// Frame number stamped on the following lines.
    static void SetFrame(uint64_t frame);
    /// Lines written so far at each level (for tests and the debug overlay).
    static uint64_t Count(LogLevel level);
};

/// Removes rich-text tags (<color=..>, </color>, <b>, </b>, <size=..>, <sprite=..> ...) and keeps the text.
std::string StripRichText(std::string_view text);
/// Turns <color=NAME|#RRGGBB> and <b> into ANSI escape sequences; other tags are removed.
std::string RichTextToAnsi(std::string_view text);

}  // namespace engine

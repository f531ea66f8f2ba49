#pragma once
// Shared by the test programs: the log lines written while a test runs, to check what it reported.

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace engine::testing_support {

/// Collects the log lines written while it exists.
class LogCapture {
public:
    LogCapture() : _sink(std::make_shared<MemoryLogSink>()) { Log::AddSink(_sink); }
    ~LogCapture() { Log::RemoveSink(_sink.get()); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// The texts of the lines of that level, in the order they were written.
    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<LogRecord> lines;
        _sink->Read(0, lines);
        std::vector<std::string> texts;
        for (const auto& l : lines) {
            if (l.Level == level) {
                texts.push_back(l.Text);
            }
        }
        return texts;
    }
    /// How many lines of that level contain `part`.
    int Count(LogLevel level, const std::string& part) const {
        int n = 0;
        for (const std::string& text : Texts(level)) {
            n += text.find(part) != std::string::npos;
        }
        return n;
    }

private:
    std::shared_ptr<MemoryLogSink> _sink;
};

}  // namespace engine::testing_support

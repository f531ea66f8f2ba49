#pragma once
// What the fuzz targets share: the types and the content of the game, a scratch folder for what they write,
// and a catcher of log lines.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log/Log.h"

namespace fuzz {

/// Registers the types of every engine module and of the game, as attaching them to an engine would; once a
/// process.
void RegisterEveryType();

/// The build tree's content folder (authored and generated), found from the running program as the game finds
/// it from its executable. Empty when there is none.
const std::string& ContentFolder();

/// A folder of this process under $TMPDIR (else /dev/shm, else the system's temporary folder), made on first
/// use and removed when the process ends normally. The targets point the game's data folder at it, so nothing
/// reaches the player's.
const std::string& ScratchFolder();

/// Collects the log lines written while it exists.
class LogLines {
public:
    LogLines();
    ~LogLines();
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// The warnings and errors so far.
    std::vector<std::string> Problems() const;
    void Clear();

private:
    std::shared_ptr<engine::MemoryLogSink> _sink;
};

/// At most `limit` bytes of `text`, for messages that quote an input.
std::string Quote(std::string_view text, size_t limit = 200);

}  // namespace fuzz

#pragma once
// Private to engine/sdk: where the stand-ins' events go. Each event becomes one JSON line, queued for a
// writer thread that appends it to the outbox file, and posted to the events endpoint when one is set.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "engine/net/Net.h"
#include "engine/sdk/Sdk.h"

namespace engine::sdk {

class EventOutbox {
public:
    EventOutbox(SdkSettings settings, net::HttpClient& http, std::function<uint64_t()> frameNumber);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    /// Sends one event on its way (file and endpoint) and returns it numbered and stamped.
    ReportedEvent Append(std::string_view sdk, std::string_view name, const nlohmann::json& parameters,
                         std::string parametersText);
    /// Waits until the writer has handled every line queued so far.
    void Flush();
    const std::string& FilePath() const { return _filePath; }

private:
    void RunWriter();
    void Post(std::string line);
    void OnPosted(net::RequestId id, const net::HttpResponse& response);
    /// Logs, once, a failure the writer met (the writer itself never logs: the log is the main thread's).
    void ReportWriterFailure();

    SdkSettings _settings;
    net::HttpClient& _http;
    std::function<uint64_t()> _frameNumber;
    std::string _filePath;
    uint64_t _sequence = 0;

    // The endpoint, main thread only.
    std::set<net::RequestId> _posts;
    bool _endpointDown = false;

    // Shared with the writer.
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _drained;
    std::deque<std::string> _lines;
    uint64_t _queued = 0;
    uint64_t _handled = 0;
    bool _stopping = false;
    std::string _writerError;
    bool _writerErrorLogged = false;
    std::thread _writer;
};

}  // namespace engine::sdk

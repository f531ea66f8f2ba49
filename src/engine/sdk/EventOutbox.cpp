/*
 * Turns each event into one numbered, timestamped JSON line and passes it to up to two places: an
 * HTTP endpoint and a file that a background thread appends to. Append posts and queues on the
 * caller's thread, while the writer takes queued lines in batches. The mutex guards what both
 * threads share: the queue, its counters, the stop flag and the writer's error text. The writer
 * doesn't log its own failures; the next Append or Flush does.
 */
#include "engine/sdk/EventOutbox.h"

#include <fmt/format.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "engine/log/Log.h"

namespace engine::sdk {
namespace {

// Posts are short: an unreachable endpoint must not keep the worker's hands full.
constexpr double kPostConnectTimeout = 5.0;
constexpr double kPostTimeout = 10.0;

/// Now in UTC, to the millisecond: "2024-05-01T12:00:00.250Z".
std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder keeps only the part below a second: 1714564800250 % 1000 = 250.
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 4 print as 2024-05.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                       utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

}  // namespace

EventOutbox::EventOutbox(SdkSettings settings, net::HttpClient& http, std::function<uint64_t()> frameNumber)
    : _settings(std::move(settings)), _http(http), _frameNumber(std::move(frameNumber)) {
    // Without a data folder the path stays empty, and Append then neither queues lines nor starts
    // the writer.
    if (!_settings.DataFolder.empty()) {
        _filePath = (std::filesystem::path(_settings.DataFolder) / "Analytics" / "events.jsonl").string();
    }
}

EventOutbox::~EventOutbox() {
    // The post callbacks capture this, so requests still under way are cancelled before the
    // members go.
    for (net::RequestId id : _posts) {
        _http.Cancel(id);
    }
    {
        // Set under the mutex so that the writer can't miss it between testing its condition and
        // going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    // Joining waits for the lines still queued to be handled. There is no thread to join if no
    // line was ever queued.
    if (_writer.joinable()) {
        _writer.join();
    }
}

ReportedEvent EventOutbox::Append(std::string_view sdk, std::string_view name,
                                  const nlohmann::json& parameters, std::string parametersText) {
    ReportWriterFailure();
    ReportedEvent event;
    event.Sequence = ++_sequence;
    event.Frame = _frameNumber ? _frameNumber() : 0;
    event.Name = std::string(name);
    event.Parameters = std::move(parametersText);

    // The ordered type keeps the keys in the order given here; plain nlohmann::json would sort
    // them by name.
    nlohmann::ordered_json line = {{"seq", event.Sequence}, {"frame", event.Frame},
                                   {"time", UtcNow()},      {"sdk", sdk},
                                   {"name", event.Name},    {"parameters", parameters}};
    std::string text = line.dump();
    // Post gets its own copy of the text, because the original is moved into the queue below.
    if (!_settings.EventsEndpoint.empty()) {
        Post(text);
    }
    if (!_filePath.empty()) {
        {
            std::lock_guard lock(_mutex);
            _lines.push_back(std::move(text));
            ++_queued;
        }
        // The writer starts with the first line: a run that reports nothing leaves no file and no thread.
        if (!_writer.joinable()) {
            _writer = std::thread([this] { RunWriter(); });
        }
        _wake.notify_one();
    }
    return event;
}

void EventOutbox::Flush() {
    std::unique_lock lock(_mutex);
    // Waits until every queued line has been handled, which includes lines that failed to reach
    // the disk, so a bad path can't block it forever. With nothing queued both counters are 0 and
    // it returns at once.
    _drained.wait(lock, [this] { return _handled == _queued; });
    lock.unlock();
    ReportWriterFailure();
}

void EventOutbox::RunWriter() {
    std::FILE* file = nullptr;
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stopping || !_lines.empty(); });
        // An empty queue after waking means stop was asked for. If lines remain, they are written
        // first and the loop comes back here.
        if (_lines.empty()) {
            break;
        }
        std::deque<std::string> batch;
        // Takes the whole queue in one swap, so the lock is free during the slow disk work and
        // Append need not wait for it.
        batch.swap(_lines);
        lock.unlock();

        std::string error;
        if (!file) {
            std::error_code ec;
            std::filesystem::create_directories(std::filesystem::path(_filePath).parent_path(), ec);
            // Append mode keeps the lines of earlier runs. After a failed open the file stays
            // null, so the next batch tries again; the current batch is not kept for that.
            file = std::fopen(_filePath.c_str(), "ab");
            if (!file) {
                error = fmt::format("cannot open {}: {}", _filePath, std::strerror(errno));
            }
        }
        if (file) {
            for (const std::string& line : batch) {
                std::fputs(line.c_str(), file);
                std::fputc('\n', file);
            }
            if (std::fflush(file) != 0) {
                error = fmt::format("cannot write {}: {}", _filePath, std::strerror(errno));
            }
        }

        lock.lock();
        // Only the first error is kept, since ReportWriterFailure logs just one per outbox.
        if (!error.empty() && _writerError.empty()) {
            _writerError = std::move(error);
        }
        // Counted after the flush and under the lock, so a waiting Flush wakes only once the batch
        // has been dealt with.
        _handled += batch.size();
        _drained.notify_all();
    }
    lock.unlock();
    if (file) {
        std::fclose(file);
    }
}

void EventOutbox::ReportWriterFailure() {
    std::lock_guard lock(_mutex);
    if (!_writerError.empty() && !_writerErrorLogged) {
        _writerErrorLogged = true;
        Log::Warning("Analytics events are not kept on disk: " + _writerError);
    }
}

void EventOutbox::Post(std::string line) {
    net::HttpRequest request;
    request.Method = net::HttpMethod::Post;
    request.Url = _settings.EventsEndpoint;
    request.Body = std::move(line);
    request.ContentType = "application/json";
    request.ConnectTimeout = kPostConnectTimeout;
    request.Timeout = kPostTimeout;
    // The id is known only after Send; the callback runs in a later Poll, by which time it is filled in.
    auto id = std::make_shared<net::RequestId>(0);
    *id = _http.Send(std::move(request), [this, id](const net::HttpResponse& r) { OnPosted(*id, r); });
    // Remembered until OnPosted erases it, so the destructor knows which requests to cancel.
    _posts.insert(*id);
}

void EventOutbox::OnPosted(net::RequestId id, const net::HttpResponse& response) {
    _posts.erase(id);
    // Integer division picks out the 2xx range: 204 / 100 is 2, while 301 / 100 is 3. A response
    // without a status counts as not delivered.
    bool delivered = !response.Failed() && response.Status && *response.Status / 100 == 2;
    if (delivered) {
        _endpointDown = false;
        return;
    }
    // One warning per outage: further failures stay quiet until a delivered post clears the flag.
    // Each event is still posted in the meantime.
    if (_endpointDown) {
        return;
    }
    _endpointDown = true;
    std::string reason =
        response.Failed() ? response.Error : fmt::format("status {}", response.Status.value_or(0));
    Log::Warning(
        fmt::format("Analytics endpoint {} is unreachable ({}); events are dropped for it until it answers",
                    _settings.EventsEndpoint, reason));
}

}  // namespace engine::sdk

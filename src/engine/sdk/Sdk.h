#pragma once
// Stand-ins for the two analytics SDKs a mobile game calls: AppMetrica (activate once with an API key,
// report named events with JSON parameters) and the Facebook SDK (initialise, report app activations).
// They keep what they report in memory, append it as JSON lines to <data folder>/Analytics/events.jsonl on
// a writer thread (the frame never waits on the disk), and, when an endpoint is set, POST each line to it.
//
// A line: {"seq":7,"frame":120,"time":"2024-05-01T12:00:00.250Z","sdk":"AppMetrica","name":"purchase",
// "parameters":{"item":"hat"}} — `seq` counts the lines of the run, `frame` is the engine's frame number.
//
// Everything here runs on the main thread; reporting never throws and never blocks on disk or network.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine::net {
class HttpClient;
}

namespace engine::sdk {

class EventOutbox;

struct SdkSettings {
    /// The persistent data folder; the events go to <DataFolder>/Analytics/events.jsonl. Empty: no file.
    std::string DataFolder;
    /// An address that receives every event line by HTTP POST; empty: none. When it cannot be reached the
    /// events are dropped for it, with one log line per outage.
    std::string EventsEndpoint;
};

/// One event as it was reported.
struct ReportedEvent {
    uint64_t Sequence = 0;
    uint64_t Frame = 0;
    std::string Name;
    /// The parameters as the JSON object text the caller gave.
    std::string Parameters;
};

/// How AppMetrica is activated.
struct AppMetricaConfig {
    explicit AppMetricaConfig(std::string apiKey) : ApiKey(std::move(apiKey)) {}

    /// The application's key, in UUID form (36 characters).
    std::string ApiKey;
    /// Whether the first activation on a device counts as an update of an older install rather than as a new
    /// install.
    bool FirstActivationAsUpdate = false;
};

/// The AppMetrica stand-in.
class AppMetrica {
public:
    explicit AppMetrica(EventOutbox& outbox);

    /// Starts reporting with this configuration. Once: a second activation, or a key not in UUID form, is
    /// refused with an error logged (false).
    bool Activate(const AppMetricaConfig& config);
    bool IsActivated() const { return _config.has_value(); }
    /// The configuration it was activated with.
    const std::optional<AppMetricaConfig>& Config() const { return _config; }

    /// Reports an event with its parameters as a JSON object text (empty: none). Dropped with a warning
    /// before activation or when the text is not a JSON object.
    void ReportEvent(std::string_view name, std::string_view jsonParameters);
    /// The latest reported events, oldest first (the file keeps them all).
    const std::deque<ReportedEvent>& ReportedEvents() const { return _reported; }

private:
    EventOutbox& _outbox;
    std::optional<AppMetricaConfig> _config;
    std::deque<ReportedEvent> _reported;
};

/// The Facebook SDK stand-in.
class FacebookSdk {
public:
    explicit FacebookSdk(EventOutbox& outbox);

    bool IsInitialized() const { return _initialized; }
    /// Initialises the SDK, then calls `onInitComplete` (at once: the stand-in waits for nothing). A failed
    /// initialisation leaves IsInitialized false when the callback runs.
    void Init(std::function<void()> onInitComplete);
    /// Reports that the application was activated; ignored, with a warning, before initialisation.
    void ActivateApp();

    /// App activations reported so far, and initialisations tried.
    int Activations() const { return _activations; }
    int InitAttempts() const { return _initAttempts; }

    /// Test hook: while set, Init fails.
    void SetInitFails(bool fails) { _initFails = fails; }

private:
    EventOutbox& _outbox;
    bool _initialized = false;
    bool _initFails = false;
    int _activations = 0;
    int _initAttempts = 0;
};

/// Both stand-ins over one outbox file and endpoint.
class Sdks {
public:
    /// `frameNumber` stamps each line with the engine's frame (none: 0).
    Sdks(SdkSettings settings, net::HttpClient& http, std::function<uint64_t()> frameNumber = {});
    /// Writes what is still queued for the file and joins the writer; posts still under way are cancelled.
    ~Sdks();
    Sdks(const Sdks&) = delete;
    Sdks& operator=(const Sdks&) = delete;

    AppMetrica& GetAppMetrica() { return *_appMetrica; }
    FacebookSdk& GetFacebookSdk() { return *_facebook; }

    /// The outbox file, empty when there is no data folder.
    const std::string& OutboxPath() const;
    /// Waits until every line reported so far is in the file (tests; the frame never calls it).
    void Flush();

private:
    std::unique_ptr<EventOutbox> _outbox;
    std::unique_ptr<AppMetrica> _appMetrica;
    std::unique_ptr<FacebookSdk> _facebook;
};

}  // namespace engine::sdk

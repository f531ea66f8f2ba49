#pragma once
// The network clock. At start it asks a web server once for its Date header; from that moment it keeps a
// running clock on game time, ticking once a second: each tick raises SecondUpdate (the idle counter counts
// there), moves the clock on by a second and stores it as the idle-reward time key. Time away from the game
// is measured against this clock, never against the device's, so changing the device clock gives nothing.
// A plain service created by the entry point, which runs its routines.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/net/Net.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineHandle.h"
#include "game/progression/NetworkTimeSettings.h"

namespace game {

class SharedData;
class ICoroutineRunner;

/// Unix milliseconds of an HTTP date read exactly with the pattern "ddd, dd MMM yyyy HH:mm:ss 'GMT'" as
/// UTC ("Tue, 15 Nov 1994 08:12:31 GMT"): English day and month names in any letter case, the weekday the
/// date's own, two-digit day, hour, minute and second, four-digit year, the literal GMT. Empty otherwise.
std::optional<int64_t> ParseNetDate(std::string_view text);

class TimeManagerService {
public:
    using TimeSpan = std::chrono::milliseconds;
    enum class FetchState { Pending, Got, Error };

    /// Starts the fetch at once (nothing is sent when the settings have no address or there is no client).
    TimeManagerService(SharedData& data, ICoroutineRunner& runner, engine::net::HttpClient* http,
                       NetworkTimeSettings settings);
    /// Drops a request still under way, so its answer never reaches a service that is gone.
    ~TimeManagerService();
    TimeManagerService(const TimeManagerService&) = delete;
    TimeManagerService& operator=(const TimeManagerService&) = delete;

    /// False until the server's time is in; then true for the rest of the run.
    bool IsNetTimeGot = false;
    /// Raised once per tick of the clock, before the clock moves on.
    engine::Event<> SecondUpdate;

    /// The network time plus `add`, as Unix milliseconds in decimal digits.
    std::string ToStrCurrentTime(TimeSpan add) const;
    /// Stores ToStrCurrentTime(add) into `slot`.
    void SaveWithNetTime(std::string& slot, TimeSpan add) const;
    /// Unix milliseconds of a key: an empty key is the device's clock now; otherwise the key must be a whole
    /// number (a malformed one throws, naming it).
    int64_t LoadDateTimeOffset(const std::string& key) const;
    /// The network time minus the key's moment; never negative.
    TimeSpan GetTimeDifference(const std::string& key) const;
    TimeSpan GetTime(const std::string& key) const;

    const std::string& Url() const { return _settings.Url; }
    FetchState State() const { return _state; }
    /// The running network clock, Unix milliseconds; empty until the time is in.
    std::optional<int64_t> NetTime() const { return _netTime; }
    /// Ticks of the clock so far.
    int Ticks() const { return _ticks; }
    /// Why the fetch failed; empty while pending or after it worked.
    const std::string& LastError() const { return _lastError; }

private:
    engine::Routine FetchNetTime();
    engine::Routine Clock();
    void Fail(std::string why);

    SharedData& _data;
    ICoroutineRunner& _runner;
    engine::net::HttpClient* _http;
    NetworkTimeSettings _settings;
    engine::net::RequestId _request = 0;
    std::optional<engine::net::HttpResponse> _response;
    std::optional<int64_t> _netTime;
    FetchState _state = FetchState::Pending;
    std::string _lastError;
    int _ticks = 0;
    engine::RoutineHandle _fetchRoutine;
    engine::RoutineHandle _clockRoutine;
};

}  // namespace game

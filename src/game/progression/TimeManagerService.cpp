/*
 * Turns the Date header of one HTTP answer into a clock that runs for the rest of the run, and
 * measures saved moments against it. The constructor starts the fetch routine, which sends the
 * request, waits for the answer to land in a member, parses it and then starts the clock routine,
 * or records why it could not. The clock and the queries share _netTime, which is empty until the
 * fetch succeeds; until then the queries count from 0. Saved moments travel as decimal strings of
 * Unix milliseconds, written by ToStrCurrentTime and read back by LoadDateTimeOffset.
 */
#include "game/progression/TimeManagerService.h"

#include <fmt/format.h>

#include <array>
#include <cctype>
#include <charconv>
#include <stdexcept>
#include <utility>

#include "engine/log/Log.h"
#include "game/core/ICoroutineRunner.h"
#include "game/data/PlayerData.h"
#include "game/data/SharedData.h"

namespace game {
namespace {

using namespace std::chrono;

// Sunday comes first so that an index here equals weekday::c_encoding(), which ParseNetDate
// compares it with.
constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter: std::tolower is undefined for a negative char, which a byte above 127
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// The index of a three-letter name in the table, or -1.
template <size_t N>
int NameIndex(const std::array<std::string_view, N>& names, std::string_view text) {
    for (size_t i = 0; i < N; ++i) {
        if (SameLetters(names[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Exactly `text.size()` decimal digits.
std::optional<int> Digits(std::string_view text) {
    // Callers pass two or four characters, so the value stays within 9999 and cannot overflow. A
    // sign or a space is refused like any other non-digit.
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::optional<int64_t> ParseNetDate(std::string_view text) {
    // "ddd, dd MMM yyyy HH:mm:ss 'GMT'": every part at a fixed place.
    constexpr std::string_view shape = "ddd, dd MMM yyyy HH:mm:ss GMT";
    // The length is tested first because it keeps each fixed index and substr below inside the
    // text.
    if (text.size() != shape.size()) {
        return std::nullopt;
    }
    // The separators: a comma at 3, colons at 19 and 22, spaces at the other places.
    for (size_t i : {3u, 4u, 7u, 11u, 16u, 19u, 22u, 25u}) {
        if (text[i] != shape[i]) {
            return std::nullopt;
        }
    }
    if (text.substr(26) != "GMT") {
        return std::nullopt;
    }
    const int weekday = NameIndex(kDays, text.substr(0, 3));
    const int month = NameIndex(kMonths, text.substr(8, 3));
    const auto dd = Digits(text.substr(5, 2));
    const auto yyyy = Digits(text.substr(12, 4));
    const auto hh = Digits(text.substr(17, 2));
    const auto mm = Digits(text.substr(20, 2));
    const auto ss = Digits(text.substr(23, 2));
    if (weekday < 0 || month < 0 || !dd || !yyyy || !hh || !mm || !ss || *yyyy < 1 || *hh > 23 || *mm > 59 ||
        *ss > 59) {
        return std::nullopt;
    }
    const year_month_day date{year{*yyyy}, std::chrono::month{static_cast<unsigned>(month + 1)},
                              day{static_cast<unsigned>(*dd)}};
    // Must come before the conversion to days, which would roll 31 Apr over into 1 May instead of
    // refusing it.
    if (!date.ok()) {
        return std::nullopt;
    }
    const sys_days days{date};
    // 15 Nov 1994 was a Tuesday, index 2, so the same date written with "Mon" is refused.
    if (std::chrono::weekday{days}.c_encoding() != static_cast<unsigned>(weekday)) {
        return std::nullopt;
    }
    // Tue, 15 Nov 1994 08:12:31 is day 9084 since 1970 plus 29551 seconds, which gives
    // 784887151000 milliseconds.
    const sys_seconds moment = days + hours{*hh} + minutes{*mm} + seconds{*ss};
    return duration_cast<milliseconds>(moment.time_since_epoch()).count();
}

TimeManagerService::TimeManagerService(SharedData& data, ICoroutineRunner& runner,
                                       engine::net::HttpClient* http, NetworkTimeSettings settings)
    : _data(data), _runner(runner), _http(http), _settings(std::move(settings)) {
    IsNetTimeGot = false;
    _fetchRoutine = _runner.StartCoroutine(FetchNetTime());
}

TimeManagerService::~TimeManagerService() {
    // The callback sets _request back to 0, so a non-zero id marks a request whose callback, which
    // captures this, could still run. The client therefore has to outlive the service.
    if (_request != 0 && _http) {
        _http->Cancel(_request);
    }
}

engine::Routine TimeManagerService::FetchNetTime() {
    // No address: nobody is asked, and the time stays unknown without a word.
    if (_settings.Url.empty() || !_http) {
        // The state stays Pending and the error text empty, so from outside this looks like a
        // fetch still waiting.
        co_return;
    }
    engine::net::HttpRequest request;
    request.Url = _settings.Url;
    request.ConnectTimeout = _settings.ConnectTimeout;
    request.Timeout = _settings.Timeout;
    // The callback only stores a copy of the answer and clears the id; the routine does the
    // parsing once its wait sees the copy.
    _request = _http->Send(std::move(request), [this](const engine::net::HttpResponse& response) {
        _request = 0;
        _response = response;
    });
    co_await engine::WaitUntil([this] { return _response.has_value(); });

    // A transfer that broke off (refused, unreachable, timed out) is a connection error; an error status that
    // came with its headers is an answer like any other.
    const engine::net::HttpResponse& response = *_response;
    if (response.Failed()) {
        engine::Log::Error("NETWORK ERROR");
        Fail(response.Error);
        co_return;
    }
    const std::string* date = response.Header("date");
    if (!date || date->empty()) {
        Fail("the answer has no date header");
        co_return;
    }
    const std::optional<int64_t> netTime = ParseNetDate(*date);
    if (!netTime) {
        Fail(fmt::format("the date header '{}' is not an HTTP date", *date));
        co_return;
    }
    // The time has to be set before Clock starts, because each tick dereferences _netTime without
    // a check.
    _netTime = *netTime;
    IsNetTimeGot = true;
    _state = FetchState::Got;
    _clockRoutine = _runner.StartCoroutine(Clock());
}

void TimeManagerService::Fail(std::string why) {
    _state = FetchState::Error;
    _lastError = std::move(why);
}

// Each tick counts itself, calls the listeners, moves the time on and then writes the key. With a
// start time T, listeners of the first tick still see T, and the key becomes T + 1000 after them.
engine::Routine TimeManagerService::Clock() {
    for (;;) {
        co_await engine::WaitSeconds{1.0};
        ++_ticks;
        // The tick's listeners see the key the save brought in; the clock goes on if one of them fails.
        try {
            SecondUpdate.Invoke();
        } catch (const std::exception& e) {
            engine::Log::Error(fmt::format("Exception in the network clock's tick: {}", e.what()));
        }
        *_netTime += 1000;
        // This overwrites the saved key on each tick, so code that needs the time away must read
        // the key no later than in a listener of the first tick.
        _data.PlayerData->IdleRewardTimeKey = ToStrCurrentTime(TimeSpan::zero());
    }
}

std::string TimeManagerService::ToStrCurrentTime(TimeSpan add) const {
    // Before the network time is in, the result is `add` alone: 5000 ms gives "5000".
    return std::to_string(_netTime.value_or(0) + add.count());
}

void TimeManagerService::SaveWithNetTime(std::string& slot, TimeSpan add) const {
    slot = ToStrCurrentTime(add);
}

int64_t TimeManagerService::LoadDateTimeOffset(const std::string& key) const {
    if (key.empty()) {
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    int64_t value = 0;
    const char* end = key.data() + key.size();
    auto [last, error] = std::from_chars(key.data(), end, value);
    // Text left over after the number, as in "12x", fails the second test; an empty match or a
    // value too large for int64_t fails the first.
    if (error != std::errc{} || last != end) {
        throw std::invalid_argument(
            fmt::format("PlayerData.IdleRewardTimeKey '{}' is not a whole number of Unix milliseconds", key));
    }
    return value;
}

TimeManagerService::TimeSpan TimeManagerService::GetTimeDifference(const std::string& key) const {
    const TimeSpan difference{_netTime.value_or(0) - LoadDateTimeOffset(key)};
    // A clock at 5000 and a key of "2000" give 3000 ms. A key ahead of the clock gives zero, and
    // so does any positive key while the network time is unknown.
    return difference < TimeSpan::zero() ? TimeSpan::zero() : difference;
}

TimeManagerService::TimeSpan TimeManagerService::GetTime(const std::string& key) const {
    const TimeSpan difference = GetTimeDifference(key);
    return difference < TimeSpan::zero() ? TimeSpan::zero() : difference;
}

}  // namespace game

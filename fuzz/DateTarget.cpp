// The network clock's Date header parser under fuzzing, checked both ways against dates printed here.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstring>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "game/progression/TimeManagerService.h"

namespace fuzz {
namespace {

using namespace std::chrono;

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The header text of a whole second, "Tue, 15 Nov 1994 08:12:31 GMT".
std::string PrintDate(sys_seconds moment) {
    // Rounding down, not towards zero, keeps the time of day positive before 1970: one second
    // before the epoch becomes 31 December 1969, 23:59:59.
    const sys_days days = floor<std::chrono::days>(moment);
    const year_month_day date{days};
    const hh_mm_ss<seconds> time{moment - days};
    // The weekday is computed from the date and its encoding starts with Sunday as 0, which fixes
    // the order of kDays. Months count from 1, hence the subtraction.
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} GMT", kDays[weekday{days}.c_encoding()],
                       static_cast<unsigned>(date.day()), kMonths[static_cast<unsigned>(date.month()) - 1],
                       static_cast<int>(date.year()), time.hours().count(), time.minutes().count(),
                       time.seconds().count());
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because the input can hold any byte, and tolower is undefined for
        // negative values other than EOF.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

// First the raw input: it may be refused, but if it is accepted, printing the result must give the
// input back apart from letter case, so a wrong weekday or stray text may not slip through. Then a
// valid date derived from the same bytes, which must be accepted and read exactly.
void ParseDateHeader(std::string_view input) {
    if (const std::optional<int64_t> ms = game::ParseNetDate(input)) {
        // This check also makes the division below exact, for moments before 1970 too, where the
        // remainder is negative.
        if (*ms % 1000 != 0) {
            throw BrokenPromise("a header read as a moment between seconds: " + std::to_string(*ms));
        }
        const std::string printed = PrintDate(sys_seconds{seconds{*ms / 1000}});
        if (!SameIgnoringCase(printed, input)) {
            throw BrokenPromise("'" + Quote(input) + "' was read as " + printed);
        }
    }
    // The first bytes as a second of years 1 to 9999.
    const auto first = sys_days{year{1} / January / 1}.time_since_epoch();
    // The added day makes the end exclusive, so the last second that can be chosen is 23:59:59 on
    // 31 December 9999.
    const auto last = sys_days{year{9999} / December / 31}.time_since_epoch() + hours{24};
    const int64_t span = duration_cast<seconds>(last - first).count();
    uint64_t bits = 0;
    if (!input.empty()) {
        // Shorter inputs leave the remaining bytes zero, and an empty one gives the first second
        // of year 1.
        std::memcpy(&bits, input.data(), std::min(input.size(), sizeof(bits)));
    }
    const sys_seconds moment{duration_cast<seconds>(first) + seconds{static_cast<int64_t>(bits % span)}};
    const std::string header = PrintDate(moment);
    const std::optional<int64_t> read = game::ParseNetDate(header);
    const int64_t expected = duration_cast<milliseconds>(moment.time_since_epoch()).count();
    // An empty result compares unequal to any number, so a refused date fails here as well.
    if (read != expected) {
        throw BrokenPromise("'" + header + "' was read as " + (read ? std::to_string(*read) : "no date") +
                            " instead of " + std::to_string(expected));
    }
}

}  // namespace fuzz

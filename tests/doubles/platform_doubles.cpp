/*
 * Implements the platform doubles whose inline parts are declared in the header. It covers the
 * memory HTTP client's page lookup, the fixed clock's conversions between seconds and UTC calendar
 * time, and the secret store that refuses every call.
 */
#include "doubles/platform_doubles.h"

#include <chrono>

#include "text/failure.h"

namespace brannoc {

std::string MemoryHttpClient::Get(const std::string& address) {
    // A cancelled client throws before recording, so requests lists only the addresses that got
    // past cancellation, found or not.
    if (cancelled) {
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    requests.push_back(address);
    const auto found = pages.find(address);
    // A missing address has already been recorded in requests when the FileNotFound failure is
    // thrown.
    if (found == pages.end()) {
        throw Failure(FailureCode::FileNotFound, "Page not found: " + address);
    }
    return found->second;
}

LocalDateTime FixedClock::ToLocal(std::int64_t secondsSinceEpoch) const {
    // The calendar of std::chrono: the same on every system, no time zone.
    using namespace std::chrono;
    const sys_seconds moment{seconds{secondsSinceEpoch}};
    // floor, not truncation, so moments before the epoch fall on the previous day: -1 gives
    // 1969-12-31 23:59:59, and 90061 gives 1970-01-02 01:01:01.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(time.hours().count()),
            static_cast<int>(time.minutes().count()),
            static_cast<int>(time.seconds().count())};
}

void FixedClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    const sys_days date = std::chrono::year{year} / month / day;
    // Hours, minutes and seconds are added without range checks, so hour 25 lands at 01:00 of the
    // next day.
    now_ = (sys_seconds{date} + hours{hour} + minutes{minute} + seconds{second})
               .time_since_epoch()
               .count();
}

bool NoSecretService::Read(const std::string&, const std::string&, const std::string&,
                           std::string&) {
    // Read never returns, and the out-parameter is left untouched.
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

void NoSecretService::Write(const std::string&, const std::string&, const std::string&,
                            const std::string&) {
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

}  // namespace brannoc

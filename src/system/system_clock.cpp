/*
 * Reads the current time as seconds since the epoch and splits such a count into local calendar
 * fields.
 */
#include "system/system_clock.h"

#include <ctime>

namespace brannoc {

namespace {
LocalDateTime FromTm(const std::tm& tm) {
    // std::tm counts years from 1900 and months from 0, so both are shifted to calendar numbers.
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
}  // namespace

std::int64_t SystemClock::Now() const {
    return static_cast<std::int64_t>(std::time(nullptr));
}

LocalDateTime SystemClock::ToLocal(std::int64_t secondsSinceEpoch) const {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    return FromTm(tm);
}

}  // namespace brannoc

/*
 * Converts between seconds since the epoch and calendar fields using std::chrono's civil calendar,
 * with local time treated as UTC. For valid fields, SetLocal followed by ToLocal gives back the
 * same date and time.
 */
#include "headless/fixed_clock.h"

#include <chrono>

namespace brannoc {

LocalDateTime FixedClock::ToLocal(std::int64_t secondsSinceEpoch) const {
    // The calendar of std::chrono: the same on every system, no time zone.
    using namespace std::chrono;
    const sys_seconds moment{seconds{secondsSinceEpoch}};
    // floor, not a cast, so a moment before the epoch lands on its own day: -1 gives 1969-12-31 at
    // 23:59:59.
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
    // The int month and day are converted by the / operators; an out-of-range hour or minute
    // simply carries over, so hour 25 lands at 01:00 on the next day.
    const sys_days date = std::chrono::year{year} / month / day;
    now_ = (sys_seconds{date} + hours{hour} + minutes{minute} + seconds{second})
               .time_since_epoch()
               .count();
}

}  // namespace brannoc

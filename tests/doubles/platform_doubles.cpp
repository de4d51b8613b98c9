#include "doubles/platform_doubles.h"

#include <ctime>

#include "text/failure.h"

namespace brannoc {

std::string MemoryHttpClient::Get(const std::string& address) {
    if (cancelled) {
        throw Cancelled("Cannot get " + address + ": cancelled");
    }
    requests.push_back(address);
    const auto found = pages.find(address);
    if (found == pages.end()) {
        throw Failure(FailureCode::FileNotFound, "Page not found: " + address);
    }
    return found->second;
}

namespace {
LocalDateTime FromTm(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}
}  // namespace

LocalDateTime FixedClock::ToLocal(std::int64_t secondsSinceEpoch) const {
    const auto t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return FromTm(tm);
}

void FixedClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    now_ = static_cast<std::int64_t>(timegm(&tm));
}

bool NoSecretService::Read(const std::string&, const std::string&, const std::string&,
                           std::string&) {
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

void NoSecretService::Write(const std::string&, const std::string&, const std::string&,
                            const std::string&) {
    throw Failure(FailureCode::PathFileAccess, "Path/File access error: no Secret Service");
}

}  // namespace brannoc

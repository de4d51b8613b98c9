#pragma once

#include <cstdint>

#include "platform/services.h"

namespace brannoc {

// A clock that stands still until moved; local time is UTC so tests read the same everywhere.
class FixedClock : public Clock {
  public:
    explicit FixedClock(std::int64_t now = 0) : now_(now) {}
    std::int64_t Now() const override { return now_; }
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const override;
    void Set(std::int64_t now) { now_ = now; }
    void SetLocal(int year, int month, int day, int hour, int minute, int second);
    void Advance(std::int64_t seconds) { now_ += seconds; }

  private:
    std::int64_t now_;
};

}  // namespace brannoc

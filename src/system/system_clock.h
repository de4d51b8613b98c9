#pragma once

#include <cstdint>

#include "platform/services.h"

namespace brannoc {

// The machine's clock in its local time zone.
class SystemClock : public Clock {
  public:
    std::int64_t Now() const override;
    LocalDateTime ToLocal(std::int64_t secondsSinceEpoch) const override;
};

}  // namespace brannoc

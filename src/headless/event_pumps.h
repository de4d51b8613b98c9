#pragma once

#include <functional>

#include "platform/services.h"

namespace brannoc {

// There is no window whose events could be pending.
class NoEventPump : public EventPump {
  public:
    void ProcessPendingEvents() override {}
};

// Counts the calls, and runs a hook in each, as a handler run while events are pumped would.
class CountingEventPump : public EventPump {
  public:
    void ProcessPendingEvents() override {
        ++calls;
        if (onPump) {
            onPump();
        }
    }
    long long calls = 0;
    std::function<void()> onPump;
};

}  // namespace brannoc

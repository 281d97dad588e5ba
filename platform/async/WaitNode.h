#pragma once
// One suspended wait held by the Scheduler (internal).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Clocks.h"

namespace Platform::Detail {

struct WaitNode {
    enum class Kind { Frame, Time, Predicate, FixedStep, EndOfFrame, Yield };

    Kind kind = Kind::Frame;
    std::uint64_t sequence = 0;
    std::coroutine_handle<> handle;
    std::int64_t dueFrame = 0;
    ClockKind clock = ClockKind::Scaled;
    double dueTime = 0.0;
    std::function<bool()> predicate;
    bool predicateWanted = true;  // WaitUntil waits for true, WaitWhile for false

    // Main thread only.
    bool done = false;
    bool canceled = false;
    std::exception_ptr error;
    CancellationRegistration registration;
};

}  // namespace Platform::Detail

namespace Platform::Detail {

// Marks the wait done and resumes its coroutine (main thread).
void ResumeWait(const std::shared_ptr<WaitNode>& node);

}  // namespace Platform::Detail

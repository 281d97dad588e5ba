#pragma once
// The device's clocks: UTC now, local now (UTC plus the local offset at that instant, from the
// TZ rules of the C library), and a monotonic clock for measuring durations. Game time (frames,
// scaled time) lives in the scheduler's Clocks; this is wall-clock time for dates, daily rewards
// and time marks.
//
// DeviceClock::Set() replaces the source for every caller (tests use FakeDeviceClock);
// Set(nullptr) puts the system clock back. Reads are thread-safe; Set() belongs to start-up or a
// test fixture.
#include <chrono>
#include <memory>

namespace Platform {

using UtcTime = std::chrono::system_clock::time_point;
using LocalTime = std::chrono::local_time<std::chrono::system_clock::duration>;
using MonotonicTime = std::chrono::steady_clock::time_point;

class IDeviceClock {
public:
    virtual ~IDeviceClock() = default;
    virtual UtcTime UtcNow() const = 0;
    // Local time minus UTC at the given instant (daylight saving included).
    virtual std::chrono::seconds UtcOffset(UtcTime at) const = 0;
    virtual MonotonicTime Monotonic() const = 0;
};

class SystemDeviceClock : public IDeviceClock {
public:
    UtcTime UtcNow() const override { return std::chrono::system_clock::now(); }
    std::chrono::seconds UtcOffset(UtcTime at) const override;
    MonotonicTime Monotonic() const override { return std::chrono::steady_clock::now(); }
};

// A clock that moves only when told. Advance() moves UTC and the monotonic clock together;
// SetUtc() jumps the wall clock alone (as a user changing the device date does).
class FakeDeviceClock : public IDeviceClock {
public:
    explicit FakeDeviceClock(UtcTime start = UtcTime{}, std::chrono::seconds offset = {})
        : utc_(start), offset_(offset) {}
    UtcTime UtcNow() const override { return utc_; }
    std::chrono::seconds UtcOffset(UtcTime) const override { return offset_; }
    MonotonicTime Monotonic() const override { return monotonic_; }

    void SetUtc(UtcTime utc) { utc_ = utc; }
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }
    void Advance(std::chrono::system_clock::duration by) {
        utc_ += by;
        monotonic_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(by);
    }

private:
    UtcTime utc_;
    std::chrono::seconds offset_;
    MonotonicTime monotonic_{};
};

class DeviceClock {
public:
    static UtcTime UtcNow();
    static LocalTime LocalNow();
    static LocalTime ToLocal(UtcTime utc);
    static MonotonicTime Monotonic();

    static void Set(std::shared_ptr<IDeviceClock> clock);
    static std::shared_ptr<IDeviceClock> Current();
};

}  // namespace Platform

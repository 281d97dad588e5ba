/*
 * Measures the time since the epoch as floating-point numbers, with LocalSeconds derived from
 * LocalMilliSeconds so both share one clock reading path.
 */
#include "framework/Scripts/Utilities/Helpers/TimeUtils.h"

#include <chrono>

#include "platform/device/DeviceClock.h"

namespace Utilities::Utils {

Tovarin::Scripts::Utilities::Extension::DateTime TimeUtils::EpochTime() {
    // Built on the first call and copied out afterwards.
    static const auto epoch =
        Tovarin::Scripts::Utilities::Extension::DateTime::FromCivil(1970, 1, 1);
    return epoch;
}

double TimeUtils::LocalMilliSeconds() {
    const auto since = Platform::DeviceClock::UtcNow().time_since_epoch();
    // The double representation keeps fractions below one millisecond.
    return std::chrono::duration<double, std::milli>(since).count();
}

double TimeUtils::LocalSeconds() {
    return LocalMilliSeconds() / 1000.0;
}

}  // namespace Utilities::Utils

#pragma once
// TimeUtils: milliseconds and seconds from 1970-01-01 00:00:00 to the current UTC time (with
// fraction), from Platform::DeviceClock. Despite their names both read the UTC clock.
#include "framework/Scripts/Utilities/Helpers/DateTimeExtensions.h"

namespace Utilities::Utils {

struct TimeUtils {
    static Tovarin::Scripts::Utilities::Extension::DateTime EpochTime();
    static double LocalMilliSeconds();
    static double LocalSeconds();
};

}  // namespace Utilities::Utils

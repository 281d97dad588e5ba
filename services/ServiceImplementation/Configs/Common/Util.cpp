/*
 * Clamped time conversion and id trimming for the settings code.
 */
#include "services/ServiceImplementation/Configs/Common/Util.h"

#include <cmath>
#include <limits>

namespace ServiceImplementation::Configs::Common::Util {

std::int64_t ToMilliseconds(double seconds) {
    const double ms = seconds * 1000.0;
    // NaN fails both range tests below, and casting it or an out-of-range double to an integer is
    // undefined.
    if (std::isnan(ms)) return 0;
    if (ms >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (ms <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    // In the default rounding mode 0.0625 s, or 62.5 ms, gives 62.
    return static_cast<std::int64_t>(std::nearbyint(ms));
}

std::string AutoTrimId(const std::optional<std::string>& text) {
    if (!text || text->empty()) return "";
    const char* space = " \t\r\n\f\v";
    const auto first = text->find_first_not_of(space);
    if (first == std::string::npos) return "";
    const auto last = text->find_last_not_of(space);
    return text->substr(first, last - first + 1);
}

}  // namespace ServiceImplementation::Configs::Common::Util

/*
 * Turns a number into counter text and works out how far a clip has progressed. FormatValue walks
 * the format string, copies plain text and passes the part after the colon of each item to
 * FormatSpec. That picks shortest text, a lettered format or a custom pattern. The helpers below
 * it work on digits without a sign, so FormatSpec notes the sign first and puts it back last,
 * after padding and grouping.
 */
#include "framework/Scripts/Utilities/TimelineUtils/CustomTimeline/TimelineCommon.h"

#include <cmath>

#include "platform/core/ClassDeclaration.h"
#include "platform/core/Numbers.h"

namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline {

namespace {

// Expects bare digits. A comma goes in wherever the count of digits left is a multiple of three:
// 1234567 gets one with 6 and with 3 left, giving 1,234,567. The i > 0 test keeps 123 from
// starting with a comma.
std::string Group(std::string digits) {
    std::string out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Fixed text of |value| with `decimals` digits, split at the point.
void FixedParts(double value, int decimals, std::string& whole, std::string& fraction) {
    std::string text = Platform::FormatFixed(std::abs(value), decimals);
    auto dot = text.find('.');
    whole = text.substr(0, dot);
    fraction = dot == std::string::npos ? "" : text.substr(dot + 1);
}

// An empty text counts as all digits, which lets a bare "F" or "N" through to the default digit
// count.
bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string FormatSpec(std::string_view spec, double value, bool integer) {
    const bool negative = value < 0;
    std::string whole, fraction;
    if (spec.empty()) {
        if (integer) return Platform::FormatNumber(static_cast<std::int64_t>(value));
        // Narrowing to float first matters: 0.1f held as a double is about 0.1000000015, and only
        // as a float is its shortest text 0.1.
        return Platform::FormatNumber(static_cast<float>(value));
    }
    // Clearing this bit turns a lower-case ASCII letter into upper case, so f2 and F2 are the
    // same.
    const char kind = static_cast<char>(spec[0] & ~0x20);
    std::string_view digits = spec.substr(1);
    // Two digits at most keep n within 0 to 99. A longer count such as F100 falls through to the
    // pattern check, which rejects the letter and returns empty text.
    if ((kind == 'F' || kind == 'N' || kind == 'D') && AllDigits(digits) && digits.size() <= 2) {
        int n = digits.empty() ? (kind == 'D' ? 0 : 2) : std::stoi(std::string(digits));
        if (kind == 'D') {
            FixedParts(value, 0, whole, fraction);
            while (static_cast<int>(whole.size()) < n) whole.insert(whole.begin(), '0');
            return (negative && whole != "0" ? "-" : "") + whole;
        }
        FixedParts(value, n, whole, fraction);
        if (kind == 'N') whole = Group(whole);
        std::string out = whole + (n > 0 ? "." + fraction : "");
        // The sign follows the value, not the rounded digits: -0.001 with F2 gives -0.00.
        return (negative && value != 0 ? "-" : "") + out;
    }
    // Custom pattern of 0 # , and one point.
    for (char c : spec)
        if (c != '0' && c != '#' && c != ',' && c != '.') return "";
    auto dot = spec.find('.');
    std::string_view intPart = spec.substr(0, dot);
    std::string_view fracPart = dot == std::string_view::npos ? "" : spec.substr(dot + 1);
    const bool grouping = intPart.find(',') != std::string_view::npos;
    int minWhole = 0;
    for (char c : intPart)
        if (c == '0') ++minWhole;
    int minFrac = 0, maxFrac = 0;
    for (char c : fracPart) {
        if (c == '0') ++minFrac, ++maxFrac;
        if (c == '#') ++maxFrac;
    }
    // Rounds to the most digits the pattern allows, then drops trailing zeros down to the required
    // count. With 0.0# the value 1.5 becomes 1.50 and then 1.5, while 2 stays 2.0.
    FixedParts(value, maxFrac, whole, fraction);
    while (static_cast<int>(fraction.size()) > minFrac && !fraction.empty() &&
           fraction.back() == '0')
        fraction.pop_back();
    // Without a 0 before the point a lone zero disappears, so 0.5 with #.## gives .5.
    if (whole == "0" && minWhole == 0) whole.clear();
    while (static_cast<int>(whole.size()) < minWhole) whole.insert(whole.begin(), '0');
    // Grouping comes after padding so that added zeros are grouped too: 12 with 0,000 becomes 0012
    // and then 0,012.
    if (grouping) whole = Group(whole);
    std::string out = whole + (fraction.empty() ? "" : "." + fraction);
    // A minus is kept only if a nonzero digit is left, so -0.04 with 0.0 gives 0.0.
    bool zero = true;
    for (char c : out)
        if (c >= '1' && c <= '9') zero = false;
    return (negative && !zero ? "-" : "") + out;
}

}  // namespace

std::string FormatValue(std::string_view format, double value, bool integer) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces must be tested before a single one, or {{ would be read as the start of
        // an item.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            auto close = format.find('}', i);
            // An item that is never closed is copied as it stands, along with the rest of the
            // format.
            if (close == std::string_view::npos) {
                out += format.substr(i);
                break;
            }
            std::string_view item = format.substr(i + 1, close - i - 1);
            auto colon = item.find(':');
            std::string_view index = item.substr(0, colon);
            if (index == "0") {
                out += FormatSpec(colon == std::string_view::npos ? "" : item.substr(colon + 1),
                                  value, integer);
            } else {
                out += format.substr(i, close - i + 1);
            }
            // The loop's own increment then steps past the closing brace. Inserted text is not
            // scanned again.
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

double CurveProgress(TimelineCurve type, float curve, double local, double offset,
                     double duration) {
    // Custom is answered before the length check, so its curve value also holds for an empty clip.
    // The linear result is not clamped: local 2, offset 0.01 and duration 2 give 1.005.
    if (type == TimelineCurve::Custom) return curve;
    if (duration <= 0) return 1;
    return (local + offset) / duration;
}

RP_REGISTRATION(Foundation, TimelineCurve) {
    registry
        .AddEnum<TimelineCurve>(
            "TimelineCurve", "Tovarin.Scripts.Utilities.TimelineUtils.CustomTimeline.TimelineCurve")
        .Value("Linear", TimelineCurve::Linear)
        .Value("Custom", TimelineCurve::Custom);
}

}  // namespace Tovarin::Scripts::Utilities::TimelineUtils::CustomTimeline

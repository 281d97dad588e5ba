/*
 * Converts dates, GUIDs and addresses to and from text, and wraps these conversions for JSON. The
 * date parsers share ParseCivil for the first 19 characters and then treat fraction and zone by
 * their own rules; both formatters go through FormatCivil. Parsers report bad text by returning
 * false and leave their output untouched, while the from_json functions turn that into a
 * FormatError.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CellTypes.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Errors.h"

namespace Quellspan::BlueprintReader::Converter::TypeConversion {
namespace {

using namespace std::chrono;

// Reads exactly count decimal digits at a fixed place; a sign, a blank or too short a text fails.
// Callers ask for at most seven digits, which an int holds.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
    if (at + count > text.size()) return false;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    out = value;
    return true;
}

// "yyyy-MM-ddTHH:mm:ss" at the start of text, as ticks since the epoch.
bool ParseCivil(std::string_view text, Ticks& out) {
    int y, mo, d, h, mi, s;
    // The length test comes first so that the fixed positions after it can be indexed. Text beyond
    // the 19th character is not looked at; the caller must deal with it.
    if (text.size() < 19 || !Digits(text, 0, 4, y) || text[4] != '-' || !Digits(text, 5, 2, mo) ||
        text[7] != '-' || !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) ||
        text[13] != ':' || !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return false;
    year_month_day ymd{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // ok() refuses days the calendar lacks, such as 30 February. Year 0000 and second 60 are
    // refused too.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return false;
    out = duration_cast<Ticks>(sys_days(ymd).time_since_epoch() + hours(h) + minutes(mi) +
                               seconds(s));
    return true;
}

// "+hh:mm" / "-hh:mm" filling all of text.
bool ParseOffset(std::string_view text, minutes& out) {
    int h, m;
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || !Digits(text, 1, 2, h) ||
        text[3] != ':' || !Digits(text, 4, 2, m) || h > 14 || m > 59)
        return false;
    // The sign covers hours and minutes alike: "-05:30" gives -330 minutes.
    out = minutes(h * 60 + m) * (text[0] == '-' ? -1 : 1);
    return true;
}

std::string FormatCivil(Ticks ticks) {
    // floor rather than truncation keeps the time of day non-negative before 1970: one tick before
    // the epoch prints as 1969-12-31T23:59:59.9999999.
    auto dp = floor<days>(sys_time<Ticks>(ticks));
    year_month_day ymd(dp);
    auto rest = ticks - duration_cast<Ticks>(dp.time_since_epoch());
    hh_mm_ss<Ticks> t(rest);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(t.hours().count()),
                  int(t.minutes().count()), int(t.seconds().count()),
                  static_cast<long long>(t.subseconds().count()));
    return buf;
}

// Gives -1 for a character that is no hex digit; ParseGuid relies on that to refuse it.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Guid::ToString() const {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10 make groups of 8-4-4-4-12 digits. Bytes are printed
        // in stored order, the order ParseGuid reads them in.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += kDigits[bytes[i] >> 4];
        out += kDigits[bytes[i] & 15];
    }
    return out;
}

bool Uri::IsAbsolute(const std::string& text) {
    std::size_t colon = text.find(':');
    // Needs something on both sides of the first colon: "a:b" can pass, ":b" and "a:" cannot. This
    // also ensures text[0] exists for the next test.
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = text[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return false;
    }
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool FormatRoundTrip(const DateTime& value, std::string& out) {
    auto ticks = value.utc.time_since_epoch();
    auto dp = floor<days>(sys_time<Ticks>(ticks));
    int y = int(year_month_day(dp).year());
    // Outside these years a four-digit year cannot hold the value; out is left alone and to_json
    // writes null instead.
    if (y < 1 || y > 9999) return false;
    out = FormatCivil(ticks) + "Z";
    return true;
}

bool ParseRoundTrip(std::string_view text, DateTime& out) {
    Ticks civil;
    int fraction;
    // The strict form: exactly seven fraction digits must follow the seconds, so they are a tick
    // count without scaling.
    if (!ParseCivil(text, civil) || text.size() < 27 || text[19] != '.' ||
        !Digits(text, 20, 7, fraction))
        return false;
    civil += Ticks(fraction);
    std::string_view zone = text.substr(27);
    // Text without a zone is read as UTC.
    if (zone == "Z" || zone.empty()) {
        out.utc = decltype(out.utc)(civil);
        return true;
    }
    minutes offset;
    if (!ParseOffset(zone, offset)) return false;
    // The offset is subtracted to get UTC: 12:00 with "+02:00" is stored as 10:00.
    out.utc = decltype(out.utc)(civil - duration_cast<Ticks>(offset));
    return true;
}

// More lenient than ParseRoundTrip: outer white space is dropped, the fraction may be absent or of
// any length from one digit, and a missing zone means offset zero.
bool ParseDateTimeOffset(std::string_view text, DateTimeOffset& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    Ticks civil;
    if (!ParseCivil(text, civil)) return false;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        std::size_t start = ++at;
        std::int64_t fraction = 0;
        int digits = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
            // Digits past the seventh are read but dropped, without rounding, since a tick is the
            // smallest step.
            if (digits < 7) {
                fraction = fraction * 10 + (text[at] - '0');
                ++digits;
            }
            ++at;
        }
        // A point must have a digit after it. The loop below then scales short fractions to ticks:
        // ".5" has one digit, is multiplied by ten six times and becomes 5000000.
        if (at == start) return false;
        while (digits++ < 7) fraction *= 10;
        civil += Ticks(fraction);
    }
    std::string_view zone = text.substr(at);
    minutes offset{0};
    if (!zone.empty() && zone != "Z" && !ParseOffset(zone, offset)) return false;
    // The clock time is kept as written, with the offset beside it and not subtracted, so that
    // FormatDateTimeOffset can give both back.
    out.local.utc = decltype(out.local.utc)(civil);
    out.offset = offset;
    return true;
}

std::string FormatDateTimeOffset(const DateTimeOffset& value) {
    std::string text = FormatCivil(value.local.utc.time_since_epoch());
    auto total = value.offset.count();
    char buf[8];
    // The sign is taken from the total and the parts from its magnitude, so -330 prints as
    // "-05:30" with no second minus sign.
    std::snprintf(buf, sizeof buf, "%c%02d:%02d", total < 0 ? '-' : '+', int(std::abs(total) / 60),
                  int(std::abs(total) % 60));
    return text + buf;
}

bool ParseGuid(std::string_view text, Guid& out) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // Brackets must match and enclose the dashed form: 36 characters plus two. Bracketed text of
    // another length keeps its brackets and fails the length test below.
    if (text.size() == 38 && ((text.front() == '{' && text.back() == '}') ||
                              (text.front() == '(' && text.back() == ')'))) {
        text = text.substr(1, 36);
    }
    bool dashed = text.size() == 36;
    // Once the length is 36 or 32, sixteen digit pairs plus the four dashes, if present, use it up
    // exactly, so the reads at at + 1 stay inside the text.
    if (!dashed && text.size() != 32) return false;
    Guid g;
    std::size_t at = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[at] != '-') return false;
            ++at;
        }
        int hi = HexValue(text[at]), lo = HexValue(text[at + 1]);
        if (hi < 0 || lo < 0) return false;
        g.bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
        at += 2;
    }
    // Bytes are gathered in g first, so a bad digit halfway does not leave out partly overwritten.
    out = g;
    return true;
}

namespace {
// The reference returned points into json and is valid only while that value lives unchanged.
const std::string& JsonText(const Platform::Json& json, const char* what) {
    if (!json.is_string())
        throw Platform::FormatError(std::string("Expected a string for ") + what);
    return json.get_ref<const std::string&>();
}
}  // namespace

void to_json(Platform::Json& json, const DateTime& value) {
    std::string text;
    json = FormatRoundTrip(value, text) ? Platform::Json(text) : Platform::Json(nullptr);
}
void from_json(const Platform::Json& json, DateTime& value) {
    const std::string& text = JsonText(json, "a date");
    // The strict form is tried first; text it refuses, such as a date without a fraction, gets a
    // second chance with the lenient parser and loses its separate offset.
    if (!ParseRoundTrip(text, value)) {
        DateTimeOffset any;
        if (!ParseDateTimeOffset(text, any)) throw Platform::FormatError("Not a date: " + text);
        value = any.UtcDateTime();
    }
}
void to_json(Platform::Json& json, const DateTimeOffset& value) {
    json = FormatDateTimeOffset(value);
}
void from_json(const Platform::Json& json, DateTimeOffset& value) {
    const std::string& text = JsonText(json, "a date");
    if (!ParseDateTimeOffset(text, value)) throw Platform::FormatError("Not a date: " + text);
}
void to_json(Platform::Json& json, const Guid& value) {
    json = value.ToString();
}
void from_json(const Platform::Json& json, Guid& value) {
    const std::string& text = JsonText(json, "a GUID");
    if (!ParseGuid(text, value)) throw Platform::FormatError("Not a GUID: " + text);
}
void to_json(Platform::Json& json, const Uri& value) {
    json = value.text;
}
void from_json(const Platform::Json& json, Uri& value) {
    // Any string is accepted as it stands; IsAbsolute is not consulted here.
    value.text = JsonText(json, "an address");
}

}  // namespace Quellspan::BlueprintReader::Converter::TypeConversion

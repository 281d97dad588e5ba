/*
 * Checks that number formatting and parsing do not depend on the process locale. One shared set of
 * expectations runs first under the default locale and then while CommaLocale has a decimal comma
 * installed. The other tests fix which spellings are accepted, and separate malformed text
 * (FormatError) from well-formed text that does not fit the type (OutOfRangeError).
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/Numbers.h"

namespace Platform {
namespace {

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The grouping string holds group sizes as character values, so \3 means groups of three
    // digits.
    std::string do_grouping() const override { return "\3"; }
};

// Switches both the C and the C++ global locale to one with a decimal comma for the test's
// lifetime. The C locale is switched only when the machine has such a locale installed; the
// C++ one always (through a custom facet).
class CommaLocale {
public:
    CommaLocale() : previousCpp_(std::locale()) {
        // A null name only queries the locale. The answer is copied into a string because later
        // setlocale calls may overwrite the buffer it points to.
        previousC_ = std::setlocale(LC_ALL, nullptr);
        for (const char* name :
             {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8", "de_DE"}) {
            if (std::setlocale(LC_ALL, name) != nullptr) {
                cLocale_ = name;
                break;
            }
        }
        // The facet is created with the default reference count, so the locale owns it and deletes
        // it.
        std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, previousC_.c_str());
        std::locale::global(previousCpp_);
    }
    // Finding an installed locale is not enough: the active decimal point is checked too.
    bool HasCommaCLocale() const {
        return !cLocale_.empty() && std::localeconv()->decimal_point[0] == ',';
    }

private:
    std::locale previousCpp_;
    std::string previousC_;
    std::string cLocale_;
};

void ExpectRoundTrips() {
    struct Case {
        double value;
        const char* text;
    };
    // The expected text is the shortest that reads back as the same double, which for a third
    // takes sixteen digits. 5e-324 is the smallest positive double.
    for (const Case& c : {Case{0.1, "0.1"}, Case{-2.5, "-2.5"}, Case{1234567.125, "1234567.125"},
                          Case{1e-5, "0.00001"}, Case{1e20, "1e+20"}, Case{0.0, "0"},
                          Case{1.0 / 3.0, "0.3333333333333333"}, Case{5e-324, "5e-324"}}) {
        EXPECT_EQ(FormatNumber(c.value), c.text);
        EXPECT_EQ(ParseNumber<double>(c.text), c.value) << c.text;
    }
    // Formatted as a float. Widened to double first, it would come out as 0.10000000149011612.
    EXPECT_EQ(FormatNumber(0.1f), "0.1");
    EXPECT_EQ(ParseNumber<float>("0.1"), 0.1f);
    EXPECT_EQ(FormatNumber(16777216.0f), "16777216");
    EXPECT_EQ(FormatNumber(-42), "-42");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
    EXPECT_EQ(FormatFixed(2.5, 2), "2.50");
    EXPECT_EQ(FormatFixed(-0.125, 1), "-0.1");
    // A locale-aware parser would stop at the '.' or read "1,5" as 1.5.
    EXPECT_THROW(ParseNumber<double>("1,5"), FormatError);
    // With '.' as the thousands separator, a locale-aware parser could read this as 1000.
    EXPECT_THROW(ParseNumber<int>("1.000"), FormatError);
    // nlohmann's parser and writer must agree with us on the same locale.
    EXPECT_EQ(ParseJson("[0.25]", "test")[0].get<double>(), 0.25);
    EXPECT_EQ(DumpJson(Json(0.25)), "0.25");
}

TEST(Numbers, RoundTripOnTheDefaultLocale) {
    ExpectRoundTrips();
}

TEST(Numbers, RoundTripOnACommaDecimalLocale) {
    CommaLocale locale;
    // The C++ global locale is really switched: a stream that imbues it writes a comma.
    std::ostringstream stream;
    stream.imbue(std::locale());
    stream << 1.5;
    // If the switch had no effect, the second run would prove nothing, so the test stops here.
    ASSERT_EQ(stream.str(), "1,5");
    // A machine without such a C locale still runs the checks with the C++ locale alone, so this
    // is logged and not failed.
    if (!locale.HasCommaCLocale()) {
        GTEST_LOG_(INFO) << "no comma-decimal C locale installed; C++ locale only";
    }
    ExpectRoundTrips();
}

TEST(Numbers, ParseAcceptsWhitespaceAndPlusOnly) {
    EXPECT_EQ(ParseNumber<int>("  +17\t"), 17);
    EXPECT_EQ(ParseNumber<double>(" -.5 "), -0.5);
    EXPECT_EQ(ParseNumber<double>("2E3"), 2000.0);
    for (const char* bad : {"", " ", "+", "+-1", "1 2", "12abc", "0x10", "--1", "1e", "inf"}) {
        EXPECT_THROW(ParseNumber<double>(bad), FormatError) << '"' << bad << '"';
        // 99 is a marker: a failed parse must leave the output variable as it was.
        double out = 99;
        EXPECT_FALSE(TryParseNumber(bad, out));
        EXPECT_EQ(out, 99);
    }
    // Refused as malformed instead of wrapping round to 4294967295.
    EXPECT_THROW(ParseNumber<unsigned>("-1"), FormatError);
}

TEST(Numbers, NonFiniteAndRangeErrors) {
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "Infinity");
    EXPECT_EQ(FormatNumber(-std::numeric_limits<float>::infinity()), "-Infinity");
    EXPECT_EQ(FormatNumber(std::nan("")), "NaN");
    EXPECT_TRUE(std::isnan(ParseNumber<double>("NaN")));
    EXPECT_EQ(ParseNumber<double>("-Infinity"), -std::numeric_limits<double>::infinity());

    EXPECT_EQ(ParseNumber<std::int8_t>("-128"), -128);
    // Well formed but one past the int8 maximum of 127, hence a different error from malformed
    // text.
    EXPECT_THROW(ParseNumber<std::int8_t>("128"), OutOfRangeError);
    EXPECT_THROW(ParseNumber<int>("99999999999"), OutOfRangeError);
    // Fits a double but not a float, whose maximum is about 3.4e38. It must not turn into
    // infinity.
    EXPECT_THROW(ParseNumber<float>("1e40"), OutOfRangeError);
    try {
        ParseNumber<int>("x1");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "\"x1\" is not a valid int32");
    }
}

}  // namespace
}  // namespace Platform

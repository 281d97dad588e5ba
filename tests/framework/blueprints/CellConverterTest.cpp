/*
 * Converts single CSV cells to typed values and back, using the converter that the shared cache
 * holds for each type. A conversion can end in three ways: a value, an empty std::any meaning no
 * value, or a thrown error whose kind tells what went wrong. The helpers in the fixture keep the
 * first two apart, and the error table covers the third. The later tests change shared state, the
 * converter cache and the process locale, and undo it before they end.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "BlueprintFixture.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/CompositeConverters.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/TypeConversion/ScalarConverters.h"

namespace BlueprintTest {
namespace {

using namespace Quellspan::BlueprintReader::Converter;
using namespace Quellspan::BlueprintReader::Converter::TypeConversion;

// The values are separate bits, so names can be combined: Red and Blue give 1 | 4 = 5. Blue is 4
// but third in the list, so reading "4" also shows that numbers select by value, not position.
enum class Color { Red = 1, Green = 2, Blue = 4 };

class CellConverter : public BlueprintFixture {
protected:
    // Registers the names that cells use for the enum. GoogleTest builds the fixture anew for each
    // test, so this runs before every one of them.
    CellConverter() {
        Reg()
            .AddEnum<Color>("Color", "Test.Color")
            .Value("Red", Color::Red)
            .Value("Green", Color::Green)
            .Value("Blue", Color::Blue);
    }
    // Returns T{} when the converter gives no value, so its result cannot tell an empty cell from
    // a cell holding the default. ReadsNoValue makes that distinction.
    template <class T>
    static T Read(std::string_view text) {
        std::any v = CsvHelper::GetTypeConverter(TypeOf<T>())->ConvertFromString(text, TypeOf<T>());
        return v.has_value() ? std::any_cast<T>(v) : T{};
    }
    template <class T>
    static bool ReadsNoValue(std::string_view text) {
        return !CsvHelper::GetTypeConverter(TypeOf<T>())
                    ->ConvertFromString(text, TypeOf<T>())
                    .has_value();
    }
    template <class T>
    static std::string Write(const T& value) {
        return CsvHelper::GetTypeConverter(TypeOf<T>())->ConvertToString(value, TypeOf<T>());
    }
    // Needs a type whose written form is also the form it is read from. Types that write
    // differently, such as Array and Guid, are checked by separate Write and Read calls.
    template <class T>
    static void RoundTrips(const T& value, const char* text) {
        EXPECT_EQ(Write(value), text);
        EXPECT_EQ(Read<T>(text), value) << text;
    }
};

TEST_F(CellConverter, EveryKindReadsAndWritesItsCellForm) {
    RoundTrips<std::string>("a b ", "a b ");
    RoundTrips(true, "true");
    RoundTrips<std::int32_t>(-12, "-12");
    RoundTrips<std::uint8_t>(200, "200");
    // This number is 2^53 + 1, which a double cannot hold, so it would come back changed if the
    // conversion went through floating point.
    RoundTrips<std::int64_t>(9007199254740993LL, "9007199254740993");
    // Where std::int64_t is long, long long is a distinct type of the same size and needs a
    // converter of its own.
    RoundTrips<long long>(-9007199254740993LL, "-9007199254740993");
    RoundTrips(0.25f, "0.25");
    RoundTrips(0.1, "0.1");
    // A char is written as its numeric code, 120 for 'x'. A cell with a single letter is read as
    // well, as the next test shows.
    RoundTrips('x', "120");
    RoundTrips(Color::Green, "Green");
    RoundTrips(std::optional<int>(7), "7");
    // The empty piece between two commas stays as an empty string, so positions in the list are
    // kept.
    RoundTrips(std::vector<std::string>{"a", "b", "", "c"}, "a,b,,c");
    RoundTrips(std::map<std::string, int>{{"gem", 2}, {"gold", 10}}, "gem:2,gold:10");
    RoundTrips(std::pair<std::string, int>{"gold", 5}, "gold:5");
    RoundTrips(std::tuple<int, std::string, float>{1, "x", 1.5f}, "1:x:1.5");
    RoundTrips(Platform::Vector2(1.5f, 2), "1.5|2");
    RoundTrips(Platform::Vector3(1, -2, 0.5f), "1|-2|0.5");
    RoundTrips(std::vector<std::uint8_t>{10, 11}, "0x0A0B");
    // Arrays read split cells but are written by the JSON fallback.
    EXPECT_EQ(Read<Array<int>>("1,2"), (Array<int>{1, 2}));
    EXPECT_EQ(Write(Array<int>{1, 2}), "[1,2]");

    DateTime date;
    ASSERT_TRUE(ParseRoundTrip("2024-03-01T10:20:30.1234567Z", date));
    RoundTrips(date, "2024-03-01T10:20:30.1234567Z");
    Guid guid;
    ASSERT_TRUE(ParseGuid("0f8fad5b-d9cb-469f-a165-70867728950e", guid));
    // Written with surrounding quotes but read here without them, so RoundTrips does not fit. The
    // Uri below is read with its quotes on, and bare in the next test.
    EXPECT_EQ(Write(guid), "\"0f8fad5b-d9cb-469f-a165-70867728950e\"");
    EXPECT_EQ(Read<Guid>("0f8fad5b-d9cb-469f-a165-70867728950e"), guid);
    RoundTrips(Uri{"https://example.org/a"}, "\"https://example.org/a\"");
}

TEST_F(CellConverter, LenientAndAlternativeForms) {
    EXPECT_TRUE(Read<bool>(" TRUE "));
    EXPECT_TRUE(Read<bool>("1"));
    EXPECT_FALSE(Read<bool>("0"));
    EXPECT_EQ(Read<int>(" +42 "), 42);
    // The comma is taken as a thousands separator and the point as the decimal sign.
    EXPECT_FLOAT_EQ(Read<float>("1,000.5"), 1000.5f);
    EXPECT_DOUBLE_EQ(Read<double>("-2.5e3"), -2500.0);
    EXPECT_EQ(Read<char>(" y "), 'y');
    EXPECT_EQ(Read<Color>("4"), Color::Blue);
    // The combined value 5 has no name of its own in Color, so it is compared as a number.
    EXPECT_EQ(static_cast<int>(Read<Color>("Red, Blue")), 5);
    EXPECT_EQ(Read<std::vector<std::uint8_t>>("0A0B"), (std::vector<std::uint8_t>{10, 11}));
    EXPECT_EQ(Read<Guid>("{0F8FAD5B-D9CB-469F-A165-70867728950E}").ToString(),
              "0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(Read<Uri>("ftp://x").text, "ftp://x");
    // This type keeps the offset, two hours as 120 minutes. DateTime below has no place for it and
    // shifts the clock time from 10:20 to 08:20 instead.
    auto offset = Read<DateTimeOffset>("2024-03-01T10:20:30+02:00");
    EXPECT_EQ(offset.offset, std::chrono::minutes(120));
    // A date with an offset is adjusted to universal time.
    EXPECT_EQ(Write(Read<DateTime>("2024-03-01T10:20:30.0000000+02:00")),
              "2024-03-01T08:20:30.0000000Z");
    EXPECT_EQ(Read<ReadOnlyCollection<int>>("3,4").Items(), (std::vector<int>{3, 4}));
    // The options are constructor arguments, so these two converters are made directly rather than
    // taken from the cache.
    ByteArrayConverter dashes(1 | 4);
    EXPECT_EQ(dashes.ConvertToString(std::vector<std::uint8_t>{1, 255},
                                     TypeOf<std::vector<std::uint8_t>>()),
              "01-FF");
    ByteArrayConverter base64(2);
    // Four base64 characters carry three bytes, here 1, 2 and 255.
    auto bytes = std::any_cast<std::vector<std::uint8_t>>(
        base64.ConvertFromString("AQL/", TypeOf<std::vector<std::uint8_t>>()));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 255}));
}

TEST_F(CellConverter, EmptyCellsGiveTheirKindsNoValue) {
    EXPECT_TRUE(ReadsNoValue<std::optional<int>>(""));
    EXPECT_TRUE(ReadsNoValue<DateTime>(""));
    EXPECT_TRUE(ReadsNoValue<Array<int>>(""));
    EXPECT_TRUE(ReadsNoValue<Platform::Vector2>(""));
    EXPECT_TRUE((ReadsNoValue<std::pair<int, int>>("")));
    // Read turns a missing value into T{}, so the two container checks hold both for an empty
    // container and for no value. Numbers are stricter: an empty int cell is an error in the next
    // test.
    EXPECT_TRUE(Read<std::vector<int>>("").empty());
    EXPECT_TRUE((Read<std::map<std::string, int>>("").empty()));
    EXPECT_EQ(Read<std::string>(""), "");
    // Dates outside the supported range, or not in the exact round-trip form, give no value.
    EXPECT_TRUE(ReadsNoValue<DateTime>("1700-01-01T00:00:00.0000000Z"));
    EXPECT_TRUE(ReadsNoValue<DateTime>("2024-03-01"));
}

TEST_F(CellConverter, RejectedCellsFailWithTheirKinds) {
    struct Case {
        const char* what;
        std::function<void()> read;
        Platform::ErrorKind kind;
    };
    // OutOfRange stands for a missing piece: "1.5" has no second part after splitting at "|", and
    // "gold" has none after ":". A piece that is present but unreadable, as in "a|2", is a Format
    // error, and so is 300 for an 8-bit integer, whose largest value is 255.
    const Case cases[] = {
        {"empty int", [] { Read<int>(""); }, Platform::ErrorKind::Format},
        {"int out of range", [] { Read<std::uint8_t>("300"); }, Platform::ErrorKind::Format},
        {"yes as bool", [] { Read<bool>("yes"); }, Platform::ErrorKind::Format},
        {"enum case", [] { Read<Color>("red"); }, Platform::ErrorKind::Format},
        {"vector piece", [] { Read<Platform::Vector2>("1.5"); }, Platform::ErrorKind::OutOfRange},
        {"vector number", [] { Read<Platform::Vector2>("a|2"); }, Platform::ErrorKind::Format},
        {"duplicate key", [] { Read<std::map<std::string, int>>("gold:10,gold:2"); },
         Platform::ErrorKind::DuplicateKey},
        {"item without pair", [] { Read<std::map<std::string, int>>("gold"); },
         Platform::ErrorKind::OutOfRange},
        {"short pair", [] { Read<std::pair<int, int>>("1"); }, Platform::ErrorKind::OutOfRange},
        {"bad guid", [] { Read<Guid>("nope"); }, Platform::ErrorKind::Format},
        {"bad offset date", [] { Read<DateTimeOffset>("tomorrow"); }, Platform::ErrorKind::Format},
        {"other sequence", [] { Read<std::set<int>>("1"); }, Platform::ErrorKind::NotSupported},
        {"read-only write", [] { Write(ReadOnlyCollection<int>()); },
         Platform::ErrorKind::NotSupported},
    };
    for (const Case& c : cases) {
        try {
            c.read();
            ADD_FAILURE() << c.what;
        } catch (const Platform::Error& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.what << ": " << e.what();
        }
    }
    // The first case above already requires this read to throw; here the full message is compared,
    // with the cell text and the member type each on a line.
    try {
        Read<int>("");
    } catch (const Platform::Error& e) {
        EXPECT_STREQ(e.what(),
                     "The conversion cannot be performed.\n    Text: ''\n    MemberType: int\n");
    }
    // The constructor itself refuses this combination, before any cell is converted, while 1 | 4
    // is accepted above.
    EXPECT_THROW(ByteArrayConverter(2 | 1), Platform::InvalidOperationError);
}

TEST_F(CellConverter, CacheKeepsMadeConvertersAndRegisteredOnesWin) {
    auto& cache = CsvHelper::TypeConverterCache();
    EXPECT_EQ(cache.GetConverter<std::vector<int>>(), cache.GetConverter<std::vector<int>>());
    // Unlike the vector converter, this one is made anew on each request. Both pointers stay alive
    // until they are compared, so different addresses mean two objects.
    EXPECT_NE(cache.GetConverter<std::set<int>>(), cache.GetConverter<std::set<int>>());
    struct Opaque {
        int v = 0;
    };
    EXPECT_NE(cache.GetConverter<Opaque>(), cache.GetConverter<Opaque>());
    auto json = std::make_shared<JsonConverter<std::vector<int>>>();
    cache.AddConverter<std::vector<int>>(json);
    // The cache had already made a converter for this type above; the registered one takes its
    // place.
    EXPECT_EQ(cache.GetConverter<std::vector<int>>(), json);
    // Removal makes the cache go back to making its own converter, which also keeps the JSON one
    // from outliving the test.
    cache.RemoveConverter<std::vector<int>>();
    EXPECT_NE(cache.GetConverter<std::vector<int>>(), json);
    EXPECT_THROW(cache.AddConverter<int>(nullptr), Platform::ArgumentMissingError);
}

TEST_F(CellConverter, NumbersIgnoreTheProcessLocale) {
    // A locale writing decimals with a comma must not change cell reading or writing.
    const char* set = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // setlocale returns null and changes nothing when a locale is not installed, so another one
    // with a decimal comma is tried. With neither present, the checks run in the current locale.
    if (set == nullptr) set = std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_FLOAT_EQ(Read<float>("0.25"), 0.25f);
    EXPECT_EQ(Write(1.5), "1.5");
    // The locale belongs to the whole process. The checks above are EXPECT ones, so a mismatch
    // does not return before this line.
    std::setlocale(LC_ALL, "C");
}

}  // namespace
}  // namespace BlueprintTest

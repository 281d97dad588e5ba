/*
 * Checks the JSON helpers and the insertion-ordered map. Parsing must keep member order and report
 * malformed text as a FormatError that names its source, or as an empty optional from the Try
 * form. Dumping must cope with strings that are not valid UTF-8.
 */
#include <gtest/gtest.h>

#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/OrderedMap.h"

namespace Platform {
namespace {

TEST(Json, ParseKeepsMemberOrderAndNamesTheSourceOnError) {
    Json value = ParseJson(R"({"z": 1, "a": [true, null], "m": "x"})", "cfg.json");
    EXPECT_EQ(DumpJson(value), R"({"z":1,"a":[true,null],"m":"x"})");
    try {
        ParseJson("{\"a\": 1,", "Levels/Level1");
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Invalid JSON in Levels/Level1"), std::string::npos);
    }
    EXPECT_FALSE(TryParseJson("[1,").has_value());
    EXPECT_EQ(TryParseJson("[1]")->size(), 1u);
    // A number past a double's range is malformed text too, not another kind of failure.
    EXPECT_THROW(ParseJson(R"({"speed": 8e661})", "t"), FormatError);
    EXPECT_FALSE(TryParseJson("[-1e999]").has_value());
}

TEST(Json, DumpNeverThrowsOnBadUtf8) {
    // The byte 0xFF cannot occur in UTF-8. The dump replaces it with U+FFFD, the bytes EF BF BD.
    Json value = std::string("ok\xff");
    std::string text;
    EXPECT_NO_THROW(text = DumpJson(value));
    EXPECT_EQ(text, "\"ok\xEF\xBF\xBD\"");
    EXPECT_EQ(DumpJson(Json{{"a", 1}}, 2), "{\n  \"a\": 1\n}");
}

TEST(Json, GetOrFallsBackOnMissingNullOrWrongType) {
    Json value = ParseJson(R"({"n": 3, "s": "text", "z": null})", "t");
    EXPECT_EQ(JsonGetOr(value, "n", 0), 3);
    EXPECT_EQ(JsonGetOr(value, "missing", 7), 7);
    EXPECT_EQ(JsonGetOr(value, "z", 7), 7);
    // The fallback's type decides what counts as a match, so text read with an int fallback yields
    // the fallback.
    EXPECT_EQ(JsonGetOr(value, "s", 7), 7);
    EXPECT_EQ(JsonGetOr<std::string>(value, "s", ""), "text");
    EXPECT_EQ(JsonGetOr(Json::array(), "n", 5), 5);
    EXPECT_EQ(JsonFind(value, "missing"), nullptr);
}

TEST(OrderedMap, IterationFollowsInsertionOrder) {
    OrderedMap<std::string, int> map;
    map["b"] = 1;
    map["a"] = 2;
    map["c"] = 3;
    map["a"] = 4;  // replacing keeps the place
    // Leaves a and c, with a still ahead of c although its value was replaced last.
    map.erase("b");
    std::string order;
    for (const auto& [k, v] : map) order += k + std::to_string(v);
    EXPECT_EQ(order, "a4c3");
}

}  // namespace
}  // namespace Platform

/*
 * Feeds text to CsvReader and checks the header, cells and errors that come out. The constructor
 * already takes in the header and fails if there is none; each Read then moves to the next record
 * and returns false at the end. Most dialect rules are checked by collecting a whole text into
 * rows and comparing them, while the tests at the end step through a reader by hand to check
 * limits and failures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "platform/core/Errors.h"

using Quellspan::BlueprintReader::Converter::CsvReader;

namespace {

std::vector<std::vector<std::string>> ReadAll(std::string_view text) {
    CsvReader reader(text);
    std::vector<std::vector<std::string>> out;
    // The header is available before the first Read, and it becomes row 0 of the result.
    out.emplace_back(reader.Row().Header());
    while (reader.Read()) {
        auto& row = out.emplace_back();
        // The count belongs to the row, not the header: under "A,B,C" the line "1," gives two
        // cells, not three.
        for (std::size_t i = 0; i < reader.Row().CellCount(); ++i) {
            row.emplace_back(reader.Row().Cell(i));
        }
    }
    return out;
}

using Rows = std::vector<std::vector<std::string>>;

struct DialectCase {
    // Becomes part of the test's name, so it must be unique and use only characters that
    // GoogleTest accepts there.
    const char* name;
    std::string text;
    Rows expected;
};

class CsvDialect : public ::testing::TestWithParam<DialectCase> {};

TEST_P(CsvDialect, ReadsRecordsAsWritten) {
    EXPECT_EQ(ReadAll(GetParam().text), GetParam().expected);
}

// A few of the rules, traced: a doubled quote inside quotes gives one quote, a quote inside an
// unquoted cell stays as it is, and text after a closing quote is joined on, so "ab"cd reads as
// abcd. A # starts a comment only at the beginning of a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, CsvDialect,
    ::testing::Values(
        DialectCase{"Lf", "A,B\n1,2\n3,4\n", {{"A", "B"}, {"1", "2"}, {"3", "4"}}},
        DialectCase{"Cr", "A,B\r1,2\r3,4", {{"A", "B"}, {"1", "2"}, {"3", "4"}}},
        DialectCase{"CrLf", "A,B\r\n1,2\r\n3,4\r\n", {{"A", "B"}, {"1", "2"}, {"3", "4"}}},
        DialectCase{"QuotedCommaLineBreakAndQuote",
                    "A,B\n\"x,y\",\"line1\r\nline2\"\n\"say \"\"hi\"\"\",\"\"\n",
                    {{"A", "B"}, {"x,y", "line1\r\nline2"}, {"say \"hi\"", ""}}},
        DialectCase{"NothingTrimmed", "A,B\n a , b \n", {{"A", "B"}, {" a ", " b "}}},
        DialectCase{"CommentsAndBlankLines",
                    "# intro\nA,B\n1,#not a comment\n#skipped,row\n\n2,3\n",
                    {{"A", "B"}, {"1", "#not a comment"}, {"2", "3"}}},
        DialectCase{"WhiteLinesBeforeHeader", "  \n\t\n\nA\n1\n", {{"A"}, {"1"}}},
        DialectCase{"ByteOrderMark", "\xEF\xBB\xBFId,Name\n1,x\n", {{"Id", "Name"}, {"1", "x"}}},
        DialectCase{"TrailingSeparatorAndEmptyCells",
                    "A,B,C\n,,\n1,\n",
                    {{"A", "B", "C"}, {"", "", ""}, {"1", ""}}},
        DialectCase{"QuoteInsideUnquotedCell", "A\nab\"c\n", {{"A"}, {"ab\"c"}}},
        DialectCase{"TextAfterClosingQuote", "A,B\n\"ab\"cd,e\n", {{"A", "B"}, {"abcd", "e"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, ShortRowsReadEmptyAndIndexBeyondHeaderFails) {
    CsvReader reader("A,B,C\n1\n1,2,3,4\n");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Row().Cell(0), "1");
    // The readable range is the larger of the header and the row. With three columns and one cell,
    // index 2 is empty and 3 fails; with four cells, 3 is readable and 4 fails.
    EXPECT_EQ(reader.Row().Cell(2), "");
    EXPECT_THROW(reader.Row().Cell(3), Platform::OutOfRangeError);
    ASSERT_TRUE(reader.Read());
    // Extra cells are readable by index.
    EXPECT_EQ(reader.Row().Cell(3), "4");
    EXPECT_THROW(reader.Row().Cell(4), Platform::OutOfRangeError);
    EXPECT_FALSE(reader.Read());
}

TEST(CsvReader, ColumnLookupIsExactAndRefusesAmbiguousNames) {
    // A repeated name does not stop the reader from opening or reading rows. Only looking up that
    // name fails, and Icon is still found at 1.
    CsvReader reader("Id,Icon,Id\nx,y,z\n");
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Row().IndexOf("Icon"), 1);
    EXPECT_THROW(reader.Row().IndexOf("icon"), Platform::OutOfRangeError);
    EXPECT_THROW(reader.Row().IndexOf("Id"), Platform::InvalidOperationError);
}

TEST(CsvReader, MissingHeaderAndUnclosedQuoteAreErrors) {
    EXPECT_THROW(CsvReader(""), Platform::FormatError);
    // Blank lines and comments are skipped while looking for the header, so this text has none.
    EXPECT_THROW(CsvReader(" \n\r\n# only a comment\n"), Platform::FormatError);
    // The header and the first row are read normally; the error comes only when the reader gets to
    // the open quote.
    CsvReader reader("A\n1\n\"open\nnever closed\n");
    ASSERT_TRUE(reader.Read());
    try {
        reader.Read();
        FAIL() << "an unclosed quote must not swallow the rest of the text";
    } catch (const Platform::FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

}  // namespace

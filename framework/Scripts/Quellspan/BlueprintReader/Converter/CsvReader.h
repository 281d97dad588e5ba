#pragma once
// The CSV dialect of the configuration tables, read by our own tokeniser.
//
// - The first record is the header (its cells are the column names). Lines before it that are
//   empty or only white space are skipped; a text without a header is a FormatError
//   "No header record was found.". A UTF-8 byte-order mark at the very start is dropped.
// - Cells are separated by ','. A cell may be enclosed in '"': inside, commas and line breaks
//   belong to the cell and "" stands for one '"'. Text after the closing quote up to the next
//   separator is kept as part of the cell. A quote that is never closed is a FormatError naming
//   its line (nothing after it would be read otherwise). Unquoted cells are taken as written:
//   nothing is trimmed, and a '"' inside them is ordinary text.
// - A record whose first character is '#' is a comment, skipped to the end of its line.
// - Records end at LF, CR or CRLF; empty lines are skipped.
//
// CsvRow is the reader positioned on one data record: IndexOf(name) finds a column by exact,
// case-sensitive name (OutOfRangeError when absent, InvalidOperationError when the header
// holds the name twice); Cell(i) is the cell text, empty for cells missing from a short
// record, OutOfRangeError at or beyond both the header's and the record's cell count.
// Cell texts are views valid until the next Read().
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Quellspan::BlueprintReader::Converter {

class CsvRow {
public:
    int IndexOf(std::string_view name) const;
    // -1 when absent, -2 when ambiguous.
    int FindIndex(std::string_view name) const;
    std::string_view Cell(std::size_t index) const {
        return index < cells_.size() ? cells_[index] : CellBeyondRecord(index);
    }
    std::size_t CellCount() const { return cells_.size(); }
    const std::vector<std::string>& Header() const { return header_; }
    // 1-based line where the record starts.
    std::size_t Line() const { return line_; }

private:
    friend class CsvReader;
    std::string_view CellBeyondRecord(std::size_t index) const;
    std::vector<std::string> header_;
    std::vector<std::string_view> cells_;
    std::size_t line_ = 0;
};

class CsvReader {
public:
    // Reads the header; FormatError when the text has none.
    explicit CsvReader(std::string_view text);
    // Moves to the next data record; false at the end of the text.
    bool Read();
    const CsvRow& Row() const { return row_; }

private:
    // Parses one record at pos_ into row_.cells_; false at the end of the text.
    bool ParseRecord(bool skipWhiteLines);
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    CsvRow row_;
    // Unescaped texts of quoted cells with doubled quotes; a deque keeps their addresses.
    std::deque<std::string> scratch_;
    std::size_t scratchUsed_ = 0;
};

}  // namespace Quellspan::BlueprintReader::Converter

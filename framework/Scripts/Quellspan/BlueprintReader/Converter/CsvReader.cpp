/*
 * Splits CSV text into records, one per Read(), with the header taken first by the constructor.
 * ParseRecord skips lines that hold no record, then collects cells as views: straight into the
 * source text where possible, or into scratch strings where a quoted cell has to be rebuilt.
 * Scratch strings are reused by the next record, so earlier cell views do not outlive it, and the
 * source text must stay alive as long as the reader.
 */
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"

#include "platform/core/Errors.h"

namespace Quellspan::BlueprintReader::Converter {

namespace {
// Bytes that end an unquoted cell: ',', LF and CR. One table load per byte keeps the inner loop
// to a single, well-predicted branch.
struct CellStops {
    bool stop[256] = {};
    constexpr CellStops() {
        stop[static_cast<unsigned char>(',')] = true;
        stop[static_cast<unsigned char>('\n')] = true;
        stop[static_cast<unsigned char>('\r')] = true;
    }
};
constexpr CellStops kStops;

// Gives the position of the next stop byte, or size when the text ends first.
std::size_t CellEnd(const char* data, std::size_t p, std::size_t size) {
    while (p < size && !kStops.stop[static_cast<unsigned char>(data[p])]) ++p;
    return p;
}
}  // namespace

// Scans the whole header even after a match, since only that reveals a duplicate: with
// "id,name,id", "name" gives 1 and "id" gives -2.
int CsvRow::FindIndex(std::string_view name) const {
    int found = -1;
    for (std::size_t i = 0; i < header_.size(); ++i) {
        if (header_[i] == name) {
            if (found >= 0) return -2;
            found = static_cast<int>(i);
        }
    }
    return found;
}

int CsvRow::IndexOf(std::string_view name) const {
    int index = FindIndex(name);
    if (index == -1) {
        throw Platform::OutOfRangeError("Field with name '" + std::string(name) +
                                        "' does not exist in the header.");
    }
    if (index == -2) {
        throw Platform::InvalidOperationError(
            "Field with name '" + std::string(name) +
            "' is ambiguous: the header holds it more than once.");
    }
    return index;
}

std::string_view CsvRow::CellBeyondRecord(std::size_t index) const {
    // With a three-column header and a two-cell record, Cell(2) is empty but Cell(3) throws.
    if (index < header_.size()) return {};
    throw Platform::OutOfRangeError("Field index " + std::to_string(index) +
                                    " is out of range at line " + std::to_string(line_) + ".");
}

CsvReader::CsvReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    if (!ParseRecord(true)) throw Platform::FormatError("No header record was found.");
    // Copied into owned strings, because the cells are views whose scratch storage the next record
    // overwrites.
    row_.header_.assign(row_.cells_.begin(), row_.cells_.end());
    row_.cells_.clear();
}

bool CsvReader::Read() {
    return ParseRecord(false);
}

bool CsvReader::ParseRecord(bool skipWhiteLines) {
    const char* const data = text_.data();
    const std::size_t size = text_.size();
    std::size_t p = pos_;
    row_.cells_.clear();
    // Only the count goes back to zero; the strings stay in the deque so that their memory is used
    // again.
    scratchUsed_ = 0;
    // Skip empty lines, comment records and (before the header) white-space lines.
    while (p < size) {
        char c = data[p];
        if (c == '\n') {
            ++p;
            ++line_;
        } else if (c == '\r') {
            ++p;
            if (p < size && data[p] == '\n') ++p;
            ++line_;
        } else if (c == '#') {
            while (p < size && data[p] != '\n' && data[p] != '\r') ++p;
        } else if (skipWhiteLines && (c == ' ' || c == '\t')) {
            std::size_t q = p;
            while (q < size && (data[q] == ' ' || data[q] == '\t')) ++q;
            // A header line that merely begins with blanks is left whole: p has not moved, so the
            // blanks stay in its first cell.
            if (q < size && data[q] != '\n' && data[q] != '\r') break;
            p = q;
        } else {
            break;
        }
    }
    if (p >= size) {
        pos_ = p;
        return false;
    }
    // Taken before the cells are read, as line breaks inside quotes move line_ on.
    row_.line_ = line_;
    while (true) {
        if (p < size && data[p] == '"') {
            const std::size_t quoteLine = line_;
            std::size_t start = ++p;
            // Stays null until a doubled quote or trailing text forces a copy; until then the cell
            // can be a plain view.
            std::string* unescaped = nullptr;
            while (true) {
                if (p >= size) {
                    throw Platform::FormatError("A quoted cell that starts at line " +
                                                std::to_string(quoteLine) + " is never closed.");
                }
                char c = data[p];
                if (c == '"') {
                    if (p + 1 < size && data[p + 1] == '"') {
                        if (unescaped == nullptr) {
                            if (scratchUsed_ == scratch_.size()) scratch_.emplace_back();
                            unescaped = &scratch_[scratchUsed_++];
                            // For "a""b" this stores a, then one quote is added and start moves
                            // past the pair; the closing quote later appends b, giving a"b.
                            unescaped->assign(data + start, p - start);
                        } else {
                            unescaped->append(data + start, p - start);
                        }
                        unescaped->push_back('"');
                        p += 2;
                        start = p;
                        continue;
                    }
                    break;
                }
                // The CR of a CRLF is not counted here, because its LF will be; a lone CR counts
                // itself.
                if (c == '\n' || (c == '\r' && (p + 1 >= size || data[p + 1] != '\n'))) ++line_;
                ++p;
            }
            std::size_t end = p++;
            // Text after the closing quote belongs to the cell.
            std::size_t tail = p;
            while (p < size && data[p] != ',' && data[p] != '\n' && data[p] != '\r') ++p;
            // No doubled quote and nothing after the closing one: the view suffices. A cell
            // written "ab"cd takes the other path and becomes abcd.
            if (unescaped == nullptr && tail == p) {
                row_.cells_.emplace_back(data + start, end - start);
            } else {
                if (unescaped == nullptr) {
                    if (scratchUsed_ == scratch_.size()) scratch_.emplace_back();
                    unescaped = &scratch_[scratchUsed_++];
                    unescaped->assign(data + start, end - start);
                } else {
                    unescaped->append(data + start, end - start);
                }
                unescaped->append(data + tail, p - tail);
                row_.cells_.emplace_back(*unescaped);
            }
        } else {
            std::size_t start = p;
            p = CellEnd(data, p, size);
            row_.cells_.emplace_back(data + start, p - start);
        }
        if (p >= size) break;
        char c = data[p];
        if (c == ',') {
            // Going round again even at the end of the text gives a trailing comma its empty last
            // cell: "a," has two cells.
            ++p;
            continue;
        }
        ++p;
        if (c == '\r' && p < size && data[p] == '\n') ++p;
        ++line_;
        break;
    }
    pos_ = p;
    return true;
}

}  // namespace Quellspan::BlueprintReader::Converter

// Fuzz entry point of the table reader. The bytes go to the CSV tokeniser alone, then to a
// Level-shaped keyed table (sub-tables on continuation rows, list and number cells), a column
// table and the tables with a member of every cell type; the same bytes also become the rows
// under the cell table's header, and each line a quoted value of the cell column table, so
// every converter sees arbitrary cell text. Every keyed table read is written back. Errors of
// the documented kinds are expected; anything else (a crash, a sanitizer report, another
// exception type) is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvReader.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Errors.h"
#include "tests/framework/blueprints/LevelTables.h"
#include "tests/fuzz/CellTables.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using Quellspan::BlueprintReader::Converter::CsvHelper;

// A converter whose value is not of the member's type shows as a failed cast inside the
// reader's error: never a documented outcome.
void Check(const Platform::Error& error) {
    Fuzz::Expected(error);
    // "<table> - <member>- <cause>": cell text only ever appears quoted, on lines of its own.
    const std::string_view message = error.what();
    if (message.ends_with("- bad any_cast") && message.find_first_of("'\n") == message.npos) {
        std::fprintf(stderr, "table check failed: %s\n", error.what());
        std::abort();
    }
}

bool Setup() {
    Fuzz::QuietConsole("the table reader");
    Platform::Registry& registry = Platform::Registry::Instance();
    Tovarin::Scripts::Utilities::RegisterFoundationClasses(registry);
    Quellspan::RegisterBlueprintClasses(registry);
    BlueprintTest::RegisterLevelTables(registry);
    FuzzTables::RegisterCellTables(registry);
    return true;
}

std::size_t Tokenise(std::string_view text) {
    using Quellspan::BlueprintReader::Converter::CsvReader;
    std::size_t sink = 0;
    try {
        CsvReader reader(text);
        const std::size_t columns = reader.Row().Header().size();
        while (reader.Read()) {
            const auto& row = reader.Row();
            const std::size_t readable = std::max(columns, row.CellCount());
            for (std::size_t i = 0; i < readable; ++i) sink += row.Cell(i).size();
            sink += static_cast<std::size_t>(row.FindIndex("Id") + 2);
            try {
                row.Cell(readable);
            } catch (const Platform::OutOfRangeError& e) {
                Fuzz::Expected(e);
            }
        }
    } catch (const Platform::FormatError& e) {
        Fuzz::Expected(e);
    }
    return sink;
}

// Reads the text into a keyed table and writes back whatever was read, fully or up to the
// failing row.
template <class Table>
void ReadKeyed(std::string_view text) {
    Table table;
    try {
        table.Deserialize(text);
    } catch (const Platform::Error& e) {
        Check(e);
    }
    try {
        table.SerializeToRawData();
    } catch (const Platform::Error& e) {
        // Some cell types cannot be written (read-only collections, plain sequences).
        Fuzz::Expected(e);
    }
}

const std::string& CellsHeader() {
    static const std::string header = [] {
        std::string line;
        FuzzTables::CellsBlueprint empty;
        const auto rows = empty.SerializeToRawData();
        for (const auto& column : rows.front()) {
            if (!line.empty()) line += ',';
            line += column;
        }
        return line + "\n";
    }();
    return header;
}

// One row per line: the next member of the column table and the line as one quoted cell.
std::string AsColumnTable(std::string_view text) {
    const auto members = CsvHelper::GetAllFieldAndProperties(
        Platform::Registry::Instance().Get<FuzzTables::CellsColumnBlueprint>());
    std::string csv = "Name,Value\n";
    std::size_t next = 0;
    std::size_t start = 0;
    while (start <= text.size() && !members->empty()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        csv += (*members)[next++ % members->size()].MemberName;
        csv += ",\"";
        for (char c : text.substr(start, end - start)) {
            if (c == '"') csv += '"';
            csv += c;
        }
        csv += "\"\n";
        start = end + 1;
    }
    return csv;
}

void ReadColumns(std::string_view csv) {
    FuzzTables::CellsColumnBlueprint table;
    try {
        table.Deserialize(csv);
    } catch (const Platform::Error& e) {
        Check(e);
    }
    const auto& info = Platform::Registry::Instance().Get<FuzzTables::CellsColumnBlueprint>();
    const Platform::ObjectRef ref = Platform::Registry::Instance().Ref(&table);
    for (const auto& member : *CsvHelper::GetAllFieldAndProperties(info)) {
        try {
            CsvHelper::TypeConverterCache()
                .GetConverter(*member.MemberType)
                ->ConvertToString(member.GetValue(ref), *member.MemberType);
        } catch (const Platform::Error& e) {
            Check(e);
        }
    }
}

}  // namespace

std::string_view Fuzz::Alphabet() {
    // Bytes that steer the tokeniser and the converters.
    return ",,\"\"\r\n\n# |:-.0123456789eE+aZTxX{}[]\xEF\xBB\xBF\t";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    volatile std::size_t sink = Tokenise(text);
    (void)sink;

    ReadKeyed<BlueprintTest::LevelBlueprint>(text);
    ReadKeyed<FuzzTables::CellsBlueprint>(text);
    ReadKeyed<FuzzTables::NumberedBlueprint>(text);
    BlueprintTest::MiscParamBlueprint misc;
    try {
        misc.Deserialize(text);
    } catch (const Platform::Error& e) {
        Check(e);
    }

    ReadKeyed<FuzzTables::CellsBlueprint>(CellsHeader() + std::string(text));
    ReadColumns(AsColumnTable(text));
    return 0;
}

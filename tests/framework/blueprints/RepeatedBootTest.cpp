#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "framework/Scripts/Quellspan/BlueprintClasses.h"
#include "framework/Scripts/Quellspan/BlueprintReader/BlueprintClassBuilder.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/CsvHelper.h"
#include "framework/Scripts/Quellspan/BlueprintReader/GenericBlueprintReaderByRow.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "platform/core/Console.h"
#include "platform/core/Registry.h"

namespace BlueprintTest {
namespace {

namespace QB = Quellspan::BlueprintReader;

struct PackRecord {
    std::string Id;
    int Price = 0;
    int Count = 0;
};
class PackBlueprint : public QB::GenericBlueprintReaderByRow<std::string, PackRecord> {};

// One start of a program: the registry cleared and filled again, as a host does, and nothing
// else reset. The record goes first, so its class sits at the same address on every start
// (the registry keeps its first block across a clear); the starts differ in its second field.
void Boot(bool withPrice) {
    Platform::Registry& reg = Platform::Registry::Instance();
    reg.Clear();
    auto record = QB::AddBlueprintClass<PackRecord>(reg, "PackRecord", "Test.PackRecord");
    record.Meta(QB::CsvHeaderKeyAttribute("Id")).Field("Id", &PackRecord::Id);
    if (withPrice) {
        record.Field("Price", &PackRecord::Price);
    } else {
        record.Field("Count", &PackRecord::Count);
    }
    Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
    Quellspan::RegisterBlueprintClasses(reg);
    QB::AddBlueprintTable<PackBlueprint>(reg, "PackBlueprint", "Test.PackBlueprint",
                                         QB::BlueprintReaderAttribute("Pack"));
}

// Tools and tests start the program many times in one process; the table caches must not hand
// a later start the fields of a class an earlier start registered at the same address.
TEST(RepeatedBoot, EachStartReadsItsTablesOnAWorkerWithItsOwnFields) {
    Platform::ConsoleCapture console;
    for (int start = 0; start < 6; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const bool withPrice = start % 2 == 0;
        Boot(withPrice);
        PackBlueprint table;
        std::string error;
        // Tables are read on the content worker once the main thread has registered.
        std::thread worker([&] {
            try {
                table.Deserialize(withPrice ? "Id,Price\npack,5\n" : "Id,Count\npack,7\n");
            } catch (const std::exception& e) {
                error = e.what();
            }
        });
        worker.join();
        EXPECT_EQ(error, "");
        auto pack = table.Find("pack");
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->Price, withPrice ? 5 : 0);
        EXPECT_EQ(pack->Count, withPrice ? 0 : 7);
    }
    for (const auto& line : console.Lines()) {
        EXPECT_NE(line.level, Platform::ConsoleLevel::Error) << line.text;
    }
    QB::Converter::CsvHelper::ResetCaches();
    Platform::Registry::Instance().Clear();
}

}  // namespace
}  // namespace BlueprintTest

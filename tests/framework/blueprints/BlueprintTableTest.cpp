/*
 * Turns CSV text into blueprint tables, checks the values that arrive, and writes a table back to
 * rows. In a row table, a row with a key starts a new entry, while a row with an empty key cell
 * adds to the sub-tables of the latest entry. Cells pass through converters held in a cache that
 * the tables share and consult on each read, so a test that swaps converters has to put the old
 * ones back. The error tests check both what is thrown or logged and what the table still holds
 * afterwards. A column table works differently: each row names one member and gives its value.
 */
#include <gtest/gtest.h>

#include "BlueprintFixture.h"

namespace BlueprintTest {
namespace {

// Collects the keys in iteration order, so a comparison with a list checks the order of entries as
// well as their presence.
template <class Map>
std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> out;
    for (const auto& [key, value] : map) out.push_back(key);
    return out;
}

class BlueprintTable : public BlueprintFixture {};

TEST_F(BlueprintTable, ContinuationRowsFeedTheLatestLevelsSubTables) {
    LevelBlueprint table;
    table.Deserialize(ReadFixture("Level.csv"));

    ASSERT_EQ(Keys(table), (std::vector<std::string>{"L1", "L2"}));
    auto l1 = table.GetDataById("L1");
    EXPECT_EQ(l1->Icon, "icon_l1");
    EXPECT_EQ(l1->Tags, (std::vector<std::string>{"saw", "mine"}));
    // The level's own row gives the first step of each sub-table.
    EXPECT_EQ(Keys(l1->StarterBehaviour), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_FLOAT_EQ(l1->StarterBehaviour.Find("S2")->StartDelay, 1.25f);
    EXPECT_EQ(Keys(l1->Behaviours), (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_EQ(l1->Behaviours.Find("B3")->Target, "leg");
    // This sub-table is a list read by position, unlike the keyed ones above, so the size is
    // asserted before index 1 is used.
    ASSERT_EQ(l1->WinBehaviours.size(), 2u);
    EXPECT_EQ(l1->WinBehaviours[1]->WinBehaviourId, "W2");
    EXPECT_EQ(l1->WinBehaviours[1]->WinCount, 2);

    // L2's own row holds no steps; the continuation rows after it (across a blank line) do.
    auto l2 = table["L2"];
    EXPECT_TRUE(l2->Tags.empty());
    EXPECT_EQ(Keys(l2->StarterBehaviour), (std::vector<std::string>{"S1", "S2"}));
    EXPECT_EQ(Keys(l2->Behaviours), (std::vector<std::string>{"B1"}));
    ASSERT_EQ(l2->WinBehaviours.size(), 1u);
    EXPECT_EQ(l2->WinBehaviours[0]->WinCount, 3);
}

// Adds 100 to every integer it reads.
class OffsetIntConverter : public QB::Converter::TypeConversion::ITypeConverter {
public:
    std::any ConvertFromString(std::string_view text,
                               const QB::Converter::TypeDescriptor&) const override {
        // The std::any must hold exactly an int, since std::any_cast does not convert between
        // number types. A cell "2" comes out as 102.
        return std::stoi(std::string(text)) + 100;
    }
    std::string ConvertToString(const std::any& value,
                                const QB::Converter::TypeDescriptor&) const override {
        // Takes the offset off again, so a value read from "2" as 102 is written as "2".
        return std::to_string(std::any_cast<int>(value) - 100);
    }
};
// Ignores the cell and gives one constant tag, so a read that went through it cannot be mistaken
// for an ordinary one: "saw,mine" becomes just "fixed".
class FixedTagsConverter : public QB::Converter::TypeConversion::ITypeConverter {
public:
    std::any ConvertFromString(std::string_view,
                               const QB::Converter::TypeDescriptor&) const override {
        return std::vector<std::string>{"fixed"};
    }
    std::string ConvertToString(const std::any&,
                                const QB::Converter::TypeDescriptor&) const override {
        return "fixed";
    }
};

TEST_F(BlueprintTable, EachReadUsesTheConvertersTheCacheHoldsThen) {
    using QB::Converter::CsvHelper;
    using QB::Converter::TypeConversion::TypeOf;
    auto intConverter = CsvHelper::GetTypeConverter(TypeOf<int>());
    auto tagsConverter = CsvHelper::GetTypeConverter(TypeOf<std::vector<std::string>>());
    // Puts the saved converters back on every way out, including a failed ASSERT, which returns
    // early, and an exception. Without it the replacements would outlast the test body.
    struct Restore {
        decltype(intConverter) ints;
        decltype(tagsConverter) tags;
        ~Restore() {
            CsvHelper::RegisterTypeConverter(typeid(int), ints);
            CsvHelper::RegisterTypeConverter(typeid(std::vector<std::string>), tags);
        }
    } restore{intConverter, tagsConverter};
    // Reads into a fresh table and returns one value from each level: Tags from the table's own
    // row type and WinCount from a sub-table. A single comparison thus shows whether a converter
    // change reaches both.
    auto read = [] {
        LevelBlueprint table;
        table.Deserialize(ReadFixture("Level.csv"));
        auto l1 = table.GetDataById("L1");
        return std::make_pair(l1->Tags, l1->WinBehaviours[1]->WinCount);
    };
    ASSERT_EQ(read(), std::make_pair(std::vector<std::string>{"saw", "mine"}, 2));

    // Converters added after the first read reach the table and its sub-tables on the next.
    CsvHelper::RegisterTypeConverter(typeid(int), std::make_shared<OffsetIntConverter>());
    CsvHelper::RegisterTypeConverter(typeid(std::vector<std::string>),
                                     std::make_shared<FixedTagsConverter>());
    EXPECT_EQ(read(), std::make_pair(std::vector<std::string>{"fixed"}, 102));
    // This table is read while the replacements are active and read again after they are gone. It
    // would still show 102 at the end if a table held on to the converters of its first read.
    LevelBlueprint kept;
    kept.Deserialize(ReadFixture("Level.csv"));

    // And once taken out again, the next read no longer uses them, also on a table read before.
    CsvHelper::RegisterTypeConverter(typeid(int), intConverter);
    // The replacements are withdrawn in two ways: the int one by registering the saved converter
    // over it, this one by removal, after which the cache supplies its ordinary converter again.
    CsvHelper::TypeConverterCache().RemoveConverter<std::vector<std::string>>();
    EXPECT_EQ(read(), std::make_pair(std::vector<std::string>{"saw", "mine"}, 2));
    kept.Deserialize(ReadFixture("Level.csv"));
    EXPECT_EQ(kept.GetDataById("L1")->WinBehaviours[1]->WinCount, 2);
}

TEST_F(BlueprintTable, MissingIdFailsWithTheTableNameAndLeavesTheTable) {
    LevelBlueprint table;
    table.Deserialize(ReadFixture("Level.csv"));
    try {
        table.GetDataById("L9");
        // Reached only if the lookup did not throw.
        FAIL();
    } catch (const Platform::KeyNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Blueprint LevelBlueprint doesn't contain Id L9");
    }
    // The failed lookup must not add an entry for L9, as indexing a standard map would.
    EXPECT_EQ(table.size(), 2u);
}

TEST_F(BlueprintTable, SecondReadReplacesAndContinuationBeforeFirstKeyIsDropped) {
    LevelBlueprint table;
    table.Deserialize(ReadFixture("Level.csv"));
    // The first row has an empty key and no level before it in this read, so its step S0 has
    // nowhere to go. A single space is not an empty key, so the next row starts a level named " ",
    // and S0 must not turn up there. L1 and L2 from the first read are gone.
    table.Deserialize(
        "Id,Icon,Tags,StarterId,StartDelay,DoBehaviourId,Target,WinBehaviourId,WinCount\n"
        ",,,S0,1,,,,\n"
        " ,space,,,,,,,\n");
    ASSERT_EQ(Keys(table), (std::vector<std::string>{" "}));
    EXPECT_TRUE(table.GetDataById(" ")->StarterBehaviour.empty());
}

TEST_F(BlueprintTable, ReadingErrorsStopTheTableAndKeepEarlierRows) {
    struct Case {
        const char* csv;
        Platform::ErrorKind kind;
        const char* messageStart;
    };
    const std::string header =
        "Id,Icon,Tags,StarterId,StartDelay,DoBehaviourId,Target,WinBehaviourId,WinCount\n";
    const Case cases[] = {
        // A repeated key in a keyed sub-table.
        {"L1,a,,S1,0,,,,\n,,,S1,0,,,,\n", Platform::ErrorKind::DuplicateKey, "An item"},
        // A repeated table key.
        {"L1,a,,,,,,,\nL1,b,,,,,,,\n", Platform::ErrorKind::DuplicateKey, "An item"},
        // A cell the member's converter rejects.
        {"L1,a,,,,,,W1,many\n", Platform::ErrorKind::Format,
         " - WinCount- The conversion cannot be performed.\n    Text: 'many'"},
    };
    for (const Case& c : cases) {
        LevelBlueprint table;
        try {
            // A good row L0 goes in front of each bad one. The error stops the read partway, and
            // L0 must still be found, so a failed read does not roll the table back.
            table.Deserialize(header + "L0,first,,,,,,,\n" + c.csv);
            // ADD_FAILURE records the failure without returning, so the remaining cases still run.
            ADD_FAILURE() << c.csv;
        } catch (const Platform::Error& e) {
            // The cases throw different error types, so the common base is caught and the kind
            // compared.
            EXPECT_EQ(e.Kind(), c.kind) << c.csv;
            EXPECT_NE(std::string(e.what()).find(c.messageStart), std::string::npos) << e.what();
        }
        EXPECT_TRUE(table.Find("L0") != nullptr) << c.csv;
    }
}

TEST_F(BlueprintTable, MissingColumnsAreReportedAsThePartsSay) {
    LevelBlueprint table;
    // "icon" is not "Icon": the member has no column.
    try {
        table.Deserialize("Id,icon,Tags\nL1,x,\n");
        FAIL();
    } catch (const QB::FieldDontExistInBlueprint& e) {
        // rfind with position 0 can match only at the start, so this is a test for a prefix.
        EXPECT_EQ(std::string(e.what()).rfind("Test.LevelBlueprint - Icon- ", 0), 0u) << e.what();
    }
    // Without the key column every row reads as a continuation row, with a console error each.
    table.Deserialize("Icon,Tags\nx,\ny,\n");
    EXPECT_TRUE(table.empty());
    ASSERT_EQ(ErrorLines().size(), 2u);
    EXPECT_EQ(ErrorLines()[0].rfind("GetField - Id:", 0), 0u) << ErrorLines()[0];
    // A header naming a member twice cannot be read.
    EXPECT_THROW(table.Deserialize("Id,Icon,Icon,Tags\nL1,a,b,\n"),
                 Platform::InvalidOperationError);
}

TEST_F(BlueprintTable, WritesBackRowsThatReadToTheSameTable) {
    LevelBlueprint table;
    table.Deserialize(ReadFixture("Level.csv"));
    QB::RawData raw = table.SerializeToRawData();
    ASSERT_GE(raw.size(), 2u);
    // StartDelay is written ahead of StarterId, unlike in the headers typed in this file. Columns
    // are matched by name, so the order does not matter when the rows are read back.
    EXPECT_EQ(raw[0],
              (std::vector<std::string>{"Id", "Icon", "Tags", "StartDelay", "StarterId",
                                        "DoBehaviourId", "Target", "WinBehaviourId", "WinCount"}));
    // Sub-tables are written side by side. The level's own row carries the first step of each, and
    // later steps go on rows with an empty key, so L1 with 2 starters, 3 chained steps and 2 win
    // steps takes three rows.
    EXPECT_EQ(raw[1], (std::vector<std::string>{"L1", "icon_l1", "saw,mine", "0.5", "S1", "B1",
                                                "head", "W1", "1"}));
    EXPECT_EQ(raw[2], (std::vector<std::string>{"", "", "", "1.25", "S2", "B2", "arm", "W2", "2"}));
    // L1 has more chained steps than starters: the third keeps its own columns.
    EXPECT_EQ(raw[3], (std::vector<std::string>{"", "", "", "", "", "B3", "leg", "", ""}));

    std::string csv;
    // Row 0 is the header, so joining all rows gives a complete CSV. Each cell is quoted because
    // "saw,mine" would otherwise split in two and shift the columns after it. Cells are written as
    // they are, which suits data without quotes of its own.
    for (const auto& row : raw) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) csv += ',';
            csv += "\"" + row[i] + "\"";
        }
        csv += "\n";
    }
    LevelBlueprint again;
    again.Deserialize(csv);
    ASSERT_EQ(Keys(again), Keys(table));
    EXPECT_EQ(Keys(again.GetDataById("L1")->Behaviours),
              (std::vector<std::string>{"B1", "B2", "B3"}));
    EXPECT_EQ(again.GetDataById("L2")->WinBehaviours.size(), 1u);
}

TEST_F(BlueprintTable, ColumnTableSetsNamedMembersOnly) {
    MiscParamBlueprint misc;
    // Names match exactly: "tapthreshold" is passed over, or the threshold would end as 9, and
    // "Unknown" is passed over without an error. The quotes keep the comma inside Title.
    misc.Deserialize("Name,Value\nTapThreshold,0.25\ntapthreshold,9\nTitle,\"a, b\"\nUnknown,1\n");
    EXPECT_FLOAT_EQ(misc.TapThreshold, 0.25f);
    EXPECT_EQ(misc.Title, "a, b");
    // A name without a member is ignored, but a value that a known member cannot take is an error.
    EXPECT_THROW(misc.Deserialize("Name,Value\nMaxLives,lots\n"), Platform::FormatError);
}

}  // namespace
}  // namespace BlueprintTest

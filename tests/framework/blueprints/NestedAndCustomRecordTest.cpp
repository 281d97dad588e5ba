// Nested records (a group of columns read into one member from the same row) and records built
// whole by a custom converter.
#include <gtest/gtest.h>

#include "BlueprintFixture.h"
#include "framework/Scripts/Quellspan/BlueprintReader/Converter/ICustomTypeConverter.h"

namespace BlueprintTest {
namespace {

// X comes first in the registration below and so acts as the key that decides whether the whole
// group is read; reordering the fields would change which empty cell skips it.
struct SpawnPoint {
    float X = 0;
    float Y = 0;
    std::string Layer;
};
struct PropRecord {
    std::string PropId;
    int Count = 0;
    SpawnPoint Spawn;
};
class PropBlueprint : public QB::GenericBlueprintReaderByRow<std::string, PropRecord> {};

// "gold:10" -> Currency gold, Amount 10; an empty Reward cell yields no record.
struct RewardRecord {
    std::string Currency;
    int Amount = 0;
};
class RewardConverter : public QB::Converter::ICustomTypeConverter {
public:
    explicit RewardConverter(char delimiter) : delimiter_(delimiter) {}
    // Finds the Reward column by name and splits its cell at the first delimiter, so the record is
    // built here and not field by field. "gold:10" has its delimiter at 4, which gives "gold" and
    // 10.
    Platform::SharedObject ConvertFromCsv(const QB::Converter::CsvRow& row) override {
        std::string cell(row.Cell(row.IndexOf("Reward")));
        // An empty object tells the reader that this row holds no record, which is different from
        // a failure: reading goes on with the next row.
        if (cell.empty()) return {};
        auto at = cell.find(delimiter_);
        // Without this check npos + 1 would wrap to 0, and a cell such as "7" would be taken as
        // both currency and amount.
        if (at == std::string::npos) throw Platform::FormatError("no delimiter in " + cell);
        auto record = std::make_shared<RewardRecord>();
        record->Currency = cell.substr(0, at);
        record->Amount = std::stoi(cell.substr(at + 1));
        // The object travels with its registered class, so RewardRecord has to be in the registry
        // before a row is converted.
        return Platform::SharedObject{&Platform::Registry::Instance().Get<RewardRecord>(), record};
    }
    // Joins the parts with the same delimiter, so gold and 10 give "gold:10" again. The cast is
    // unchecked: value must point at a RewardRecord.
    std::string ConvertToString(Platform::ObjectRef value) override {
        auto* reward = static_cast<RewardRecord*>(value.ptr);
        return reward->Currency + delimiter_ + std::to_string(reward->Amount);
    }

private:
    // Set by the argument passed to CustomTypeConverterAttribute::Of in the fixture, which is ':'.
    char delimiter_;
};
struct ShopRecord {
    std::string ShopId;
    QB::BlueprintByRow<RewardRecord> Rewards;
};
class ShopBlueprint : public QB::GenericBlueprintReaderByRow<std::string, ShopRecord> {};
// Holds the same records as a shop's list, but keyed by currency; only the test that needs this
// table registers it.
class RewardBlueprint : public QB::GenericBlueprintReaderByRow<std::string, RewardRecord> {};

class NestedAndCustomRecords : public BlueprintFixture {
protected:
    NestedAndCustomRecords() {
        QB::AddBlueprintClass<SpawnPoint>(Reg(), "SpawnPoint", "Test.SpawnPoint")
            .Field("X", &SpawnPoint::X)
            .Field("Y", &SpawnPoint::Y)
            .Field("Layer", &SpawnPoint::Layer);
        // Nested spreads the columns of SpawnPoint into the row of the prop, so the header has X,
        // Y and Layer and no Spawn column.
        QB::AddBlueprintClass<PropRecord>(Reg(), "PropRecord", "Test.PropRecord")
            .Field("PropId", &PropRecord::PropId)
            .Field("Count", &PropRecord::Count)
            .Nested("Spawn", &PropRecord::Spawn);
        QB::AddBlueprintTable<PropBlueprint>(Reg(), "PropBlueprint", "Test.PropBlueprint",
                                             QB::BlueprintReaderAttribute("Prop"));
        // The converter belongs to the record class, so it applies both to the list inside a shop
        // and to a table of RewardRecords.
        QB::AddBlueprintClass<RewardRecord>(Reg(), "RewardRecord", "Test.RewardRecord")
            .Meta(QB::Converter::CustomTypeConverterAttribute::Of<RewardConverter>(':'))
            .Field("Currency", &RewardRecord::Currency)
            .Field("Amount", &RewardRecord::Amount);
        QB::AddBlueprintClass<ShopRecord>(Reg(), "ShopRecord", "Test.ShopRecord")
            .Field("ShopId", &ShopRecord::ShopId)
            .Field("Rewards", &ShopRecord::Rewards);
        QB::AddBlueprintTable<ShopBlueprint>(Reg(), "ShopBlueprint", "Test.ShopBlueprint",
                                             QB::BlueprintReaderAttribute("Shop"));
    }
};

TEST_F(NestedAndCustomRecords, NestedMemberReadsItsColumnsFromTheSameRow) {
    PropBlueprint table;
    // The nested record's key is its first member, X: an empty X leaves the member default.
    table.Deserialize(
        "PropId,Count,X,Y,Layer\n"
        "saw,2,1.5,-3,front\n"
        "mine,1,,7,back\n");
    ASSERT_EQ(table.size(), 2u);
    const SpawnPoint& saw = table.GetDataById("saw")->Spawn;
    EXPECT_FLOAT_EQ(saw.X, 1.5f);
    EXPECT_FLOAT_EQ(saw.Y, -3.0f);
    EXPECT_EQ(saw.Layer, "front");
    const SpawnPoint& mine = table.GetDataById("mine")->Spawn;
    // The row has 7 and "back" in these columns, yet both are ignored because its X is empty.
    EXPECT_FLOAT_EQ(mine.Y, 0.0f);
    EXPECT_EQ(mine.Layer, "");

    // Written back with the nested columns after the record's own.
    QB::RawData raw = table.SerializeToRawData();
    // One header row and two records.
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(raw[0], (std::vector<std::string>{"PropId", "Count", "X", "Y", "Layer"}));
    EXPECT_EQ(raw[1], (std::vector<std::string>{"saw", "2", "1.5", "-3", "front"}));
}

TEST_F(NestedAndCustomRecords, NestedMemberFailuresNameTheNestedType) {
    PropBlueprint table;
    try {
        table.Deserialize("PropId,Count,X,Layer\nsaw,2,1,front\n");
        FAIL();
    } catch (const QB::FieldDontExistInBlueprint& e) {
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the nested type and the missing column.
        EXPECT_EQ(std::string(e.what()).rfind("Test.SpawnPoint - Y- ", 0), 0u) << e.what();
    }
    // Here all the columns exist, but "high" is no number for Y.
    EXPECT_THROW(table.Deserialize("PropId,Count,X,Y,Layer\nsaw,2,1,high,front\n"),
                 Platform::FormatError);
}

// A row with an empty ShopId continues the shop above it. The header says Reward while the field
// is Rewards: the converter looks up its column itself, so the two names need not agree.
TEST_F(NestedAndCustomRecords, CustomConverterBuildsWholeRecordsOnContinuationRows) {
    ShopBlueprint table;
    table.Deserialize(
        "ShopId,Reward\n"
        "starter,gold:10\n"
        ",gem:2\n"
        ",\n"
        "weekly,\n"
        ",gold:50\n");
    ASSERT_EQ(table.size(), 2u);
    const auto& starter = table.GetDataById("starter")->Rewards;
    // The row holding only a comma adds neither a shop nor a reward, so starter keeps gold and
    // gem.
    ASSERT_EQ(starter.size(), 2u);
    EXPECT_EQ(starter[0]->Currency, "gold");
    EXPECT_EQ(starter[0]->Amount, 10);
    EXPECT_EQ(starter[1]->Currency, "gem");
    // The converter yields nothing for an empty cell: no reward from weekly's own row.
    const auto& weekly = table.GetDataById("weekly")->Rewards;
    ASSERT_EQ(weekly.size(), 1u);
    EXPECT_EQ(weekly[0]->Amount, 50);

    // A converter failure stops the table like any cell failure.
    EXPECT_THROW(table.Deserialize("ShopId,Reward\ns,gold\n"), Platform::FormatError);
}

TEST_F(NestedAndCustomRecords, CustomConverterRecordsInAKeyedTableUseTheKeyColumn) {
    QB::AddBlueprintTable<RewardBlueprint>(Reg(), "RewardBlueprint", "Test.RewardBlueprint",
                                           QB::BlueprintReaderAttribute("Reward"));
    RewardBlueprint table;
    // The key column is still the first member, Currency, read from the row as text.
    table.Deserialize("Currency,Reward\ngold,gold:5\ngem,\n");
    // The gem row has a key but an empty Reward cell, so the converter returns no record and the
    // row adds no entry.
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.GetDataById("gold")->Amount, 5);
}

// A converter named by its registered class, made through the registry: "gem*7" -> gem, 7.
struct BonusRecord {
    std::string Currency;
    int Amount = 0;
};
// Takes no constructor arguments, as the registry makes it from its class alone.
class BonusConverter : public QB::Converter::ICustomTypeConverter {
public:
    Platform::SharedObject ConvertFromCsv(const QB::Converter::CsvRow& row) override {
        std::string cell(row.Cell(row.IndexOf("Reward")));
        auto record = std::make_shared<BonusRecord>();
        // For "gem*7" the star is at 3: the first three characters are the currency and the text
        // from 4 on is the amount.
        record->Currency = cell.substr(0, cell.find('*'));
        record->Amount = std::stoi(cell.substr(cell.find('*') + 1));
        return Platform::SharedObject{&Platform::Registry::Instance().Get<BonusRecord>(), record};
    }
    std::string ConvertToString(Platform::ObjectRef value) override {
        return static_cast<BonusRecord*>(value.ptr)->Currency;
    }
};
// Registered below without the converter interface, to show that being in the registry is not
// enough.
struct NotAConverterClass {};
class BonusBlueprint : public QB::GenericBlueprintReaderByRow<std::string, BonusRecord> {};

TEST_F(NestedAndCustomRecords, ConverterGivenAsARegisteredClassBuildsTheRecords) {
    // The interface has to be declared at registration, since the attribute receives only the
    // registered class and checks what it implements.
    Reg()
        .Add<BonusConverter>("BonusConverter", "Test.BonusConverter")
        .Interface<QB::Converter::ICustomTypeConverter>();
    Reg().Add<NotAConverterClass>("NotAConverterClass", "Test.NotAConverterClass");
    QB::AddBlueprintClass<BonusRecord>(Reg(), "BonusRecord", "Test.BonusRecord")
        .Meta(QB::Converter::CustomTypeConverterAttribute(Reg().Get<BonusConverter>()))
        .Field("Currency", &BonusRecord::Currency)
        .Field("Amount", &BonusRecord::Amount);
    QB::AddBlueprintTable<BonusBlueprint>(Reg(), "BonusBlueprint", "Test.BonusBlueprint",
                                          QB::BlueprintReaderAttribute("Bonus"));
    BonusBlueprint table;
    table.Deserialize("Currency,Reward\ngem,gem*7\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.GetDataById("gem")->Amount, 7);

    try {
        // The check runs as the attribute is constructed, before a class or table uses it. FAIL is
        // reached only if nothing was thrown.
        QB::Converter::CustomTypeConverterAttribute attribute(Reg().Get<NotAConverterClass>());
        FAIL();
    } catch (const Platform::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Type 'Test.NotAConverterClass' does not implement ITypeConverter");
    }
}

// Covers the other way to name a converter, by C++ type through Of. The type is local and never
// registered, so only the fixed part of the message is compared.
TEST_F(NestedAndCustomRecords, ConverterAttributeRefusesAClassThatIsNoConverter) {
    struct NotAConverter {};
    try {
        QB::Converter::CustomTypeConverterAttribute::Of<NotAConverter>();
        FAIL();
    } catch (const Platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find("does not implement ITypeConverter"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace BlueprintTest

/*
 * Registers a small class model and round-trips it through ObjectJson. SetUp describes each type
 * to the Registry, and reading and writing then follow those descriptions, including base classes,
 * interfaces and the "$type" member that names a runtime class. The refusal tests check that bad
 * type names and wrong shapes raise precise errors, and that no Reward is built on the way. Later
 * tests work on single fields through FieldInfo and on maps with integer keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ObjectJson.h"

namespace Platform {
namespace {

// Counts each Reward constructed, derived ones included. It is not reset between tests, so it is
// only meaningful as a difference between two readings.
int rewardsMade = 0;

struct Reward {
    Reward() { ++rewardsMade; }
    virtual ~Reward() = default;
    int amount = 0;
};
struct IStackable {
    virtual ~IStackable() = default;
    int stack = 1;
};
// Interface part first, so the Reward part is not at offset zero.
struct CoinReward : IStackable, Reward {
    std::string currency = "gold";
};
// Cannot be instantiated because of the pure virtual method. It is registered so that its name
// resolves and creation itself is what gets refused.
struct AbstractReward : Reward {
    virtual void Grant() = 0;
};
// The gaps make a value differ from its position: Rare is written as 5, not 1.
enum class Rarity { Common = 0, Rare = 5, Epic = 9 };
struct Stats {
    float speed = 1;
    double weight = 2;
    bool flying = false;
};
// Has one field for each shape the converter meets: scalars, containers, a nested value, shared
// pointers to a polymorphic type and a pointer to its own type.
struct Inventory {
    int level = 1;
    std::string title;
    Rarity rarity = Rarity::Common;
    std::vector<int> counts;
    std::vector<std::string> tags;
    std::map<std::string, int> items;
    OrderedMap<std::string, float> ratios;
    Stats stats;
    std::shared_ptr<Reward> main;
    std::vector<std::shared_ptr<Reward>> rewards;
    std::shared_ptr<Inventory> next;
    std::any handle;  // runtime-only: no JSON form
    int secret = 0;   // not public: not serialised
    int transient = 0;
};

class ObjectJsonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each type has a short and a full name. Written JSON uses the full one, while a "$type"
        // may also be read by the short one.
        reg.Add<Reward>("Reward", "Shop.Reward").Field("amount", &Reward::amount);
        reg.AddInterface<IStackable>("IStackable", "Shop.IStackable")
            .Field("stack", &IStackable::stack);
        // Base and Interface record how a CoinReward is reached through its parents. The Reward
        // part has its own address inside the object, so the same raw pointer cannot serve for
        // both.
        reg.Add<CoinReward>("CoinReward", "Shop.CoinReward")
            .Base<Reward>()
            .Interface<IStackable>()
            .Field("currency", &CoinReward::currency)
            .Field("stack", &CoinReward::stack);
        reg.Add<AbstractReward>("AbstractReward", "Shop.AbstractReward").Base<Reward>();
        reg.AddEnum<Rarity>("Rarity", "Shop.Rarity")
            .Value("Common", Rarity::Common)
            .Value("Rare", Rarity::Rare)
            .Value("Epic", Rarity::Epic);
        reg.Add<Stats>("Stats", "Shop.Stats")
            .ValueType()
            .Field("speed", &Stats::speed)
            .Field("weight", &Stats::weight)
            .Field("flying", &Stats::flying);
        // Members are written in the order registered here. The handle, secret and transient
        // fields are registered as well, yet they do not appear in the output.
        reg.Add<Inventory>("Inventory", "Shop.Inventory")
            .Field("level", &Inventory::level)
            .Field("title", &Inventory::title)
            .Field("rarity", &Inventory::rarity)
            .Field("counts", &Inventory::counts)
            .Field("tags", &Inventory::tags)
            .Field("items", &Inventory::items)
            .Field("ratios", &Inventory::ratios)
            .Field("stats", &Inventory::stats)
            .Field("main", &Inventory::main)
            .Field("rewards", &Inventory::rewards)
            .Field("next", &Inventory::next)
            .Field("handle", &Inventory::handle)
            .Field("secret", &Inventory::secret, FieldAccess::NonPublic)
            .Field("transient", &Inventory::transient)
            .NonSerialized();
    }
    Registry reg;
    // Built while the registry is still empty, since SetUp runs after the members are constructed.
    // It sees types added later, even in the middle of a test, so it depends on this registry and
    // must be declared after it.
    ObjectJson json{reg};
};

TEST_F(ObjectJsonTest, TypeNameOnlyWhereRuntimeDiffersFromDeclared) {
    Inventory inv;
    inv.level = 3;
    inv.title = "bag";
    inv.rarity = Rarity::Rare;
    inv.counts = {1, 2};
    inv.tags = {"a"};
    inv.items = {{"x", 1}};
    // Inserted as b then a. The output must keep that order, where a sorted map would put a first.
    inv.ratios["b"] = 0.1f;
    inv.ratios["a"] = 0.5f;
    inv.stats.speed = 0.3f;
    // The field is declared as Reward but holds a CoinReward, so it needs a "$type". The plain
    // Reward in the list below needs none, and the null entry stays null.
    inv.main = std::make_shared<CoinReward>();
    inv.main->amount = 10;
    inv.rewards = {std::make_shared<Reward>(), nullptr, std::make_shared<CoinReward>()};
    // The excluded fields get values other than their defaults, so a leak would show both in the
    // text and after reading it back.
    inv.handle = 5;
    inv.secret = 9;
    inv.transient = 9;

    // The class's own fields come before the inherited ones, so amount follows currency and stack.
    // The float 0.3f is written as 0.3, without the digits that widening to double would add.
    const std::string expected =
        R"({"level":3,"title":"bag","rarity":5,"counts":[1,2],"tags":["a"],"items":{"x":1},)"
        R"("ratios":{"b":0.1,"a":0.5},"stats":{"speed":0.3,"weight":2.0,"flying":false},)"
        R"("main":{"$type":"Shop.CoinReward","currency":"gold","stack":1,"amount":10},)"
        R"("rewards":[{"amount":0},null,{"$type":"Shop.CoinReward","currency":"gold",)"
        R"("stack":1,"amount":0}],"next":null})";
    std::string text = json.ToText(inv);
    EXPECT_EQ(text, expected);

    auto back = json.FromText<Inventory>(text, "inv.json");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->level, 3);
    EXPECT_EQ(back->rarity, Rarity::Rare);
    EXPECT_EQ(back->counts, inv.counts);
    EXPECT_EQ(back->ratios.begin()->first, "b");
    EXPECT_EQ(back->stats.speed, 0.3f);
    auto* coin = dynamic_cast<CoinReward*>(back->main.get());
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->amount, 10);
    ASSERT_EQ(back->rewards.size(), 3u);
    // typeid compares the exact class, whereas a dynamic_cast to Reward would also accept a
    // CoinReward.
    EXPECT_EQ(typeid(*back->rewards[0]), typeid(Reward));
    EXPECT_EQ(back->rewards[1], nullptr);
    EXPECT_NE(dynamic_cast<CoinReward*>(back->rewards[2].get()), nullptr);
    EXPECT_EQ(back->secret, 0);
    EXPECT_EQ(back->transient, 0);
    // Written again, the text is the same.
    EXPECT_EQ(json.ToText(*back), expected);
}

TEST_F(ObjectJsonTest, RootTypeNameFollowsTheDeclaredType) {
    CoinReward coin;
    // The declared type is the static type of the argument. Here it equals the runtime type, so
    // there is nothing to record.
    EXPECT_FALSE(json.Write(coin).contains("$type"));
    // The same object seen as a Reward now differs from its declared type, so the name is written
    // and lets Read rebuild the right class.
    const Reward& asBase = coin;
    EXPECT_EQ(json.Write(asBase)["$type"], "Shop.CoinReward");
    auto read = json.Read<Reward>(json.Write(asBase));
    EXPECT_NE(dynamic_cast<CoinReward*>(read.get()), nullptr);
    // Read through an interface the class implements.
    auto stackable = json.Read<IStackable>(ParseJson(R"({"$type":"CoinReward","stack":4})", "t"));
    // The pointer returned is to the IStackable part of a CoinReward, so a correct value here also
    // shows that the conversion to the interface is right.
    EXPECT_EQ(stackable->stack, 4);
    EXPECT_EQ(json.Read<Reward>(Json(nullptr)), nullptr);
}

TEST_F(ObjectJsonTest, UnknownOrUnrelatedTypeNamesAreRefusedBeforeConstruction) {
    struct Case {
        const char* text;
        ErrorKind kind;
        const char* fragment;
    };
    for (const Case& c : {
             // The rows are a name that is not registered, a registered class and an enum that are
             // not Rewards, a name that is not text, and a related class that is abstract. They
             // raise different error kinds, which is why the handler catches the base class and
             // compares Kind.
             Case{R"({"$type":"Evil.Payload","amount":1})", ErrorKind::Format,
                  "Unknown class \"Evil.Payload\" in \"$type\""},
             Case{R"({"$type":"Shop.Stats"})", ErrorKind::InvalidCast, "is not a Shop.Reward"},
             Case{R"({"$type":"Shop.Rarity"})", ErrorKind::InvalidCast, "is not a Shop.Reward"},
             Case{R"({"$type":42})", ErrorKind::Format, "must be a string"},
             Case{R"({"$type":"Shop.AbstractReward"})", ErrorKind::NotSupported,
                  "Cannot create Shop.AbstractReward"},
         }) {
        // Taken before the read, so an unchanged count afterwards proves that the name was refused
        // before a Reward was constructed.
        int before = rewardsMade;
        try {
            json.Read<Reward>(ParseJson(c.text, "t"));
            ADD_FAILURE() << c.text;
        } catch (const Error& e) {
            EXPECT_EQ(e.Kind(), c.kind) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        EXPECT_EQ(rewardsMade, before) << c.text;
    }
    // There is no "$type" here: the declared type itself is abstract, so even an empty object
    // cannot be read into it.
    EXPECT_THROW(json.Read<AbstractReward>(Json::object()), NotSupportedError);
    // The same refusal inside a member, with the path in the message.
    try {
        // The first element is valid and the second is not, so the message must give the field and
        // then index 1.
        json.Read<Inventory>(ParseJson(R"({"rewards":[{}, {"$type":"X.Y"}]})", "t"));
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("Field 'rewards' of Shop.Inventory: [1]: Unknown"),
                  std::string::npos)
            << e.what();
    }
}

TEST_F(ObjectJsonTest, WrongShapesAreClearFormatErrors) {
    struct Case {
        const char* text;
        const char* fragment;
    };
    // Values are not coerced: "3" is not an integer, 1 is not a bool and 2.5 is not rounded. A
    // number too large for an int is also reported as a FormatError here.
    for (const Case& c : {
             Case{R"({"level":"3"})", "Field 'level' of Shop.Inventory: expected an integer"},
             Case{R"({"level":2.5})", "expected an integer"},
             Case{R"({"level":99999999999})", "out of range"},
             Case{R"({"title":5})", "expected a string"},
             Case{R"({"counts":{"a":1}})", "expected an array"},
             Case{R"({"counts":[1,"x"]})", "Field 'counts' of Shop.Inventory: [1]:"},
             Case{R"({"stats":{"flying":1}})", "Field 'flying' of Shop.Stats"},
             Case{R"({"rarity":"Legendary"})", "\"Legendary\" is not a value of Shop.Rarity"},
             Case{R"({"main":[1]})", "expected a JSON object for Shop.Reward"},
             Case{R"([1])", "expected a JSON object for Shop.Inventory"},
         }) {
        try {
            json.Read<Inventory>(ParseJson(c.text, "t"));
            ADD_FAILURE() << c.text;
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

// Whole doubles are integers, but the 64-bit bounds themselves round up as doubles (2^63, 2^64):
// a stored 2^64 (or an integer text too long for 64 bits, which parses as a double) is out of
// range, never converted.
TEST_F(ObjectJsonTest, WholeDoublesAtThe64BitEdgesAreReadExactlyOrRefused) {
    struct Wide {
        std::int64_t big = 0;
        std::uint64_t ubig = 0;
    };
    reg.Add<Wide>("Wide", "Shop.Wide").Field("big", &Wide::big).Field("ubig", &Wide::ubig);
    // -2^63 is exactly representable as a double and is the lowest int64, so it is accepted. 1e19
    // is above the int64 maximum but below 2^64, about 1.8e19, so it fits the unsigned field.
    auto wide = json.Read<Wide>(ParseJson(R"({"big": -9223372036854775808.0, "ubig": 1e19})", "t"));
    EXPECT_EQ(wide->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(wide->ubig, 10000000000000000000ull);
    EXPECT_EQ(json.Read<Wide>(ParseJson(R"({"big": 9.2e18})", "t"))->big, 9200000000000000000);
    // These are 2^63, which is one past the int64 maximum, a value below the int64 minimum, 2^64,
    // the integer 2^64 + 19 and a negative number for an unsigned field.
    for (const char* text : {R"({"big": 9223372036854775808.0})", R"({"big": -1e19})",
                             R"({"ubig": 18446744073709551616.0})",
                             R"({"ubig": 18446744073709551635})", R"({"ubig": -1.0})"}) {
        EXPECT_THROW(json.Read<Wide>(ParseJson(text, "t")), FormatError) << text;
    }
}

TEST_F(ObjectJsonTest, ReadingIsLenientWhereItLosesNothing) {
    // The unknown member is ignored, 4.0 counts as an integer because it is whole, and the enum
    // name matches despite its case. JSON has no literal for infinity or NaN, so these are carried
    // as strings.
    auto inv = json.Read<Inventory>(ParseJson(
        R"({"unknown":1,"level":4.0,"rarity":"epic","stats":{"speed":"Infinity","weight":"NaN"}})",
        "t"));
    EXPECT_EQ(inv->level, 4);
    EXPECT_EQ(inv->rarity, Rarity::Epic);
    EXPECT_TRUE(std::isinf(inv->stats.speed));
    EXPECT_TRUE(std::isnan(inv->stats.weight));
    EXPECT_EQ(inv->title, "");
    // Non-finite numbers survive a round trip instead of becoming null.
    Json written = json.Write(*inv);
    EXPECT_EQ(written["stats"]["speed"], "Infinity");
    EXPECT_EQ(written["stats"]["weight"], "NaN");

    Inventory existing;
    existing.title = "kept";
    // Only members present in the JSON are assigned, so the title set beforehand survives.
    json.Populate(existing, ParseJson(R"({"level":8})", "t"));
    EXPECT_EQ(existing.level, 8);
    EXPECT_EQ(existing.title, "kept");
}

TEST_F(ObjectJsonTest, ReferenceLoopsAreLeftOut) {
    auto a = std::make_shared<Inventory>();
    auto b = std::make_shared<Inventory>();
    a->next = b;
    b->next = a;
    b->level = 2;
    // The writer goes from a to b and meets a again in b's next. That member is omitted
    // altogether, not written as null, so a reader cannot mistake it for an empty link.
    Json written = json.Write(*a);
    EXPECT_EQ(written["next"]["level"], 2);
    EXPECT_FALSE(written["next"].contains("next"));
    a->next.reset();  // break the cycle for the leak checker
}

TEST_F(ObjectJsonTest, FieldLevelJson) {
    Inventory inv;
    inv.counts = {4};
    // Refers to inv itself and not to a copy, so the FromJson call below changes inv.
    ObjectRef ref = reg.Ref(&inv);
    const FieldInfo* counts = reg.Get<Inventory>().FindField("counts");
    EXPECT_EQ(counts->ToJson(ref), Json::array({4}));
    // Replaces the contents instead of appending: the 4 is gone afterwards.
    counts->FromJson(ref, Json::array({7, 8}));
    EXPECT_EQ(inv.counts, (std::vector<int>{7, 8}));
    const FieldInfo* handle = reg.Get<Inventory>().FindField("handle");
    EXPECT_FALSE(handle->IsJsonConvertible());
    EXPECT_THROW(handle->ToJson(ref), NotSupportedError);
    // Type names are built from the short class names. An OrderedMap is reported as a plain map,
    // so the name does not reveal that it keeps insertion order.
    EXPECT_EQ(reg.Get<Inventory>().FindField("rewards")->TypeName(), "vector<shared_ptr<Reward>>");
    EXPECT_EQ(reg.Get<Inventory>().FindField("ratios")->TypeName(), "map<string,float>");
}

struct Progress {
    std::map<int, int> starsByLevel;
    OrderedMap<std::int64_t, std::string> names;
};

TEST_F(ObjectJsonTest, IntegerKeyedMapsUseNumberText) {
    // Registered inside the test because no other test needs it. The converter picks it up
    // although it was built earlier.
    reg.Add<Progress>("Progress", "Game.Progress")
        .Field("starsByLevel", &Progress::starsByLevel)
        .Field("names", &Progress::names);
    Progress progress;
    // JSON member names must be strings, so the keys are written as text. The order stays numeric,
    // 2 before 10, where sorting the texts would put "10" first.
    progress.starsByLevel = {{2, 3}, {10, 1}};
    progress.names[-5] = "minus";
    Json written = json.Write(progress);
    EXPECT_EQ(DumpJson(written), R"({"starsByLevel":{"2":3,"10":1},"names":{"-5":"minus"}})");
    auto back = json.Read<Progress>(written);
    EXPECT_EQ(back->starsByLevel, progress.starsByLevel);
    EXPECT_EQ(back->names.at(-5), "minus");
    // A key that is not a number is refused with an error, not skipped or read as zero.
    EXPECT_THROW(json.Read<Progress>(ParseJson(R"({"starsByLevel":{"two":3}})", "t")), FormatError);
}

}  // namespace
}  // namespace Platform

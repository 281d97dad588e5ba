// Fuzz entry point of the user-data store's load: the bytes are the stored text of every data
// class at once (one key per class), and one load reads them all. Then, whatever the text:
// every data class gives an object (a text that cannot be read is kept under "<key>.corrupt",
// byte for byte, and the class starts fresh); the settings the audio service follows are never
// left empty; and what a save writes reads back on the next launch unchanged, with nothing
// set aside. Errors of the documented kinds are expected; anything else (a crash, a sanitizer
// report, another exception type, a broken check) is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Scripts/Models/SoundSetting.h"
#include "framework/Scripts/Utilities/FoundationClasses.h"
#include "framework/Scripts/Utilities/LogService/LogService.h"
#include "framework/Scripts/Utilities/UserData/HandleLocalUserDataServices.h"
#include "platform/core/Errors.h"
#include "platform/core/Json.h"
#include "platform/core/Registry.h"
#include "platform/engine/EngineClasses.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/MemoryKeyValueStore.h"
#include "tests/fuzz/FuzzTarget.h"

namespace {

using Tovarin::Scripts::Interfaces::ILocalData;
using Tovarin::Scripts::Models::SoundSetting;
using Tovarin::Scripts::Utilities::LogService::LogService;
using Tovarin::Scripts::Utilities::UserData::BaseHandleUserDataServices;
using Tovarin::Scripts::Utilities::UserData::HandleLocalUserDataServices;

// Hard is 7, so the numbers 2 to 6 lie between known values without naming one.
enum class Difficulty { Easy, Normal, Hard = 7 };

// The virtual destructor makes the type polymorphic, so a pointer to Reward can hold a CoinReward
// or a Chest and still reveal which one it is.
struct Reward {
    virtual ~Reward() = default;
    int amount = 0;
};
struct CoinReward : Reward {
    std::string currency = "coin";
};
struct Chest : Reward {
    // A Chest is itself a Reward, so chests can nest inside chests as deep as the text goes.
    std::vector<std::shared_ptr<Reward>> contents;
};
struct Stats {
    float best = 0;
    double total = 0;
    std::int64_t plays = 0;
};
struct Node {
    std::string name;
    std::shared_ptr<Node> next;
};

struct Progress : ILocalData {
    int level = 0;
    std::uint8_t lives = 3;
    bool tutorial = false;
    Difficulty difficulty = Difficulty::Normal;
    std::vector<int> stars;
    std::vector<bool> seen;
    std::map<std::string, int> counts;
    std::map<int, std::vector<std::string>> unlocked;
    std::shared_ptr<Reward> pending;
    std::vector<std::shared_ptr<Reward>> inbox;
    Stats stats;
    std::shared_ptr<Node> path;
    // Sets level to 1 where the member default is 0, so an object that went through Init differs
    // from one that was merely constructed.
    void Init() override { level = 1; }
};
struct Wallet : ILocalData {
    // Unsigned 64-bit values go beyond what a signed 64-bit integer holds, and beyond 2^53 a
    // double no longer holds each integer exactly; a detour through either would change large
    // amounts.
    std::uint64_t coins = 0;
    std::int16_t gems = 0;
    void Init() override { coins = 100; }
};
// Does not implement ILocalData, yet is asked for like the others: the load must give no object
// for it.
struct NotData {
    virtual ~NotData() = default;
    int x = 0;
};

// Empty until Setup fills it. The order matters, because CheckLoaded finds two of the classes by
// their position.
std::vector<const Platform::ClassInfo*>& Types() {
    static std::vector<const Platform::ClassInfo*> types;
    return types;
}

// Returns a value only so that it can initialise a static in the entry point, which makes it run
// once per process.
bool Setup() {
    Fuzz::QuietConsole("the user-data store");
    Platform::Registry& reg = Platform::Registry::Instance();
    Platform::RegisterEngineClasses(reg);
    Tovarin::Scripts::Utilities::RegisterFoundationClasses(reg);
    reg.AddEnum<Difficulty>("Difficulty", "Fuzz.Difficulty")
        .Value("Easy", Difficulty::Easy)
        .Value("Normal", Difficulty::Normal)
        .Value("Hard", Difficulty::Hard);
    reg.Add<Reward>("Reward", "Fuzz.Reward").Field("amount", &Reward::amount);
    reg.Add<CoinReward>("CoinReward", "Fuzz.CoinReward")
        .Base<Reward>()
        .Field("currency", &CoinReward::currency);
    reg.Add<Chest>("Chest", "Fuzz.Chest").Base<Reward>().Field("contents", &Chest::contents);
    reg.Add<Stats>("Stats", "Fuzz.Stats")
        .Field("best", &Stats::best)
        .Field("total", &Stats::total)
        .Field("plays", &Stats::plays);
    reg.Add<Node>("Node", "Fuzz.Node").Field("name", &Node::name).Field("next", &Node::next);
    reg.Add<Progress>("Progress", "Fuzz.Progress")
        .Interface<ILocalData>()
        .Field("level", &Progress::level)
        .Field("lives", &Progress::lives)
        .Field("tutorial", &Progress::tutorial)
        .Field("difficulty", &Progress::difficulty)
        .Field("stars", &Progress::stars)
        .Field("seen", &Progress::seen)
        .Field("counts", &Progress::counts)
        .Field("unlocked", &Progress::unlocked)
        .Field("pending", &Progress::pending)
        .Field("inbox", &Progress::inbox)
        .Field("stats", &Progress::stats)
        .Field("path", &Progress::path);
    reg.Add<Wallet>("Wallet", "Fuzz.Wallet")
        .Interface<ILocalData>()
        .Field("coins", &Wallet::coins)
        .Field("gems", &Wallet::gems);
    reg.Add<NotData>("NotData", "Fuzz.NotData").Field("x", &NotData::x);
    // SoundSetting has to stay at index 2 and NotData last, as CheckLoaded relies on both. A new
    // data class can go between them.
    Types() = {&reg.Get<Progress>(), &reg.Get<Wallet>(), &reg.Get<SoundSetting>(),
               &reg.Get<NotData>()};
    return true;
}

// Aborts instead of throwing, so no catch clause can take a failed check for an expected error.
[[noreturn]] void Broken(const std::string& what) {
    std::fprintf(stderr, "user-data check failed: %s\n", what.c_str());
    std::abort();
}

// Loads every class from the current store with a new store object (one launch).
std::vector<std::shared_ptr<ILocalData>> Launch(
    std::unique_ptr<HandleLocalUserDataServices>& store) {
    // The new object replaces the one from the launch before, so data can pass between launches
    // only through the key-value store. The caller keeps it for the later save.
    store = std::make_unique<HandleLocalUserDataServices>(std::make_shared<LogService>());
    auto task = store->Load(Types());
    // Nothing here drives pending work, so a load that is not complete on return would have no one
    // to finish it.
    if (!task.IsCompleted()) Broken("the local store did not finish inside the call");
    return task.GetResult();
}

// A stored JSON null is documented to load as no object.
void CheckLoaded(const std::vector<std::shared_ptr<ILocalData>>& loaded, const char* when,
                 bool storedNull) {
    // Comes first, since the checks below index into the results by class.
    if (loaded.size() != Types().size()) Broken(std::string(when) + ": one result per class");
    if (storedNull) return;
    // Stops before the last entry: with four classes it checks 0, 1 and 2. Writing i + 1 on the
    // left avoids the wrap of size() - 1 at zero.
    for (std::size_t i = 0; i + 1 < loaded.size(); ++i) {
        if (!loaded[i]) Broken(std::string(when) + ": no object for " + Types()[i]->FullName());
    }
    if (loaded.back()) Broken(std::string(when) + ": an object for a class that is no data");
    auto sound = std::dynamic_pointer_cast<SoundSetting>(loaded[2]);
    if (!sound || !sound->MasterVolume || !sound->MuteMusic || !sound->MuteSound ||
        !sound->MusicValue || !sound->SoundValue) {
        Broken(std::string(when) + ": a sound setting left empty");
    }
}

}  // namespace

std::string_view Fuzz::Alphabet() {
    // The driver draws single bytes from this, not words, so a letter that occurs often is picked
    // more often. In a raw string the backslash stays a backslash, which lets inputs form JSON
    // escapes.
    return R"({}[]:,"" 0123456789.-eE+ truefalsnul $typeFuzz.CoinRewardChestNodeStats)"
           R"(levelstarsseencountsunlockedpendinginboxnextpathcoinsgemsMusicValueNaN\u00)";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = Setup();
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A fresh store for each input, so a result depends on that input alone and a failure can be
    // replayed from its bytes.
    auto memory = std::make_shared<Platform::MemoryKeyValueStore>();
    Platform::ScopedKeyValueStore scoped(memory);
    for (const auto* type : Types())
        memory->SetString(BaseHandleUserDataServices::KeyOf(*type), text);

    std::unique_ptr<HandleLocalUserDataServices> store;
    // Parsed apart from the store, only to learn whether the text is a JSON null. Text that does
    // not parse counts as not null, so objects are still required.
    const auto parsed = Platform::TryParseJson(text);
    CheckLoaded(Launch(store), "first launch", parsed && parsed->is_null());
    for (const auto* type : Types()) {
        const std::string aside =
            BaseHandleUserDataServices::KeyOf(*type) + BaseHandleUserDataServices::CorruptSuffix;
        // A missing key is fine, as it means nothing was set aside for that class. If there is
        // one, it must equal the input exactly.
        if (memory->HasKey(aside) && memory->GetString(aside) != text) {
            Broken("the unreadable text of " + type->FullName() + " was not kept as it was");
        }
    }
    try {
        auto saved = store->SaveAll();
        if (!saved.IsCompletedSuccessfully()) Broken("saving failed");
    } catch (const Platform::Error& e) {
        // Without a complete save there is nothing to read back, so the input ends here.
        Fuzz::Expected(e);
        return 0;
    }
    std::map<std::string, std::string> written;
    for (const auto* type : Types()) {
        const std::string key = BaseHandleUserDataServices::KeyOf(*type);
        written[key] = memory->GetString(key);
        // Cleared so that a set-aside key found after the next launch can only come from that
        // launch.
        memory->DeleteKey(key + BaseHandleUserDataServices::CorruptSuffix);
    }

    // The flag still describes the input text, not what the save wrote.
    CheckLoaded(Launch(store), "next launch", parsed && parsed->is_null());
    for (const auto& [key, value] : written) {
        if (memory->HasKey(key + BaseHandleUserDataServices::CorruptSuffix)) {
            Broken("the saved text of " + key + " does not read back: " + value);
        }
    }
    // Outside a try block on purpose of the check: these values were saved once already, so an
    // error now escapes as a fault. The texts must then match the first save, which shows up a
    // number that drifts a little with each round trip.
    if (!store->SaveAll().IsCompletedSuccessfully()) Broken("saving again failed");
    for (const auto& [key, value] : written) {
        if (memory->GetString(key) != value) {
            Broken("the saved text of " + key + " changed after a load: " + value + " -> " +
                   memory->GetString(key));
        }
    }
    return 0;
}

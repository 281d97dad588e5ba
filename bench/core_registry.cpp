// Registry look-ups and registry-driven JSON at the sizes the game uses: some dozens of
// registered classes, data objects of a dozen fields.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/ObjectJson.h"
#include "platform/core/Registry.h"

namespace {

// Common interface of the Data<N> classes and the type that BM_ConcreteDerived64 queries. It is
// registered through AddInterface, apart from the classes that implement it.
struct IData {
    virtual ~IData() = default;
};
template <int N>
struct Data : IData {
    int value = N;
    std::string name = "data";
};

// The fold over the comma operator expands into one registration chain per N, run left to right.
// For N = 50 it adds Data<50> as "Data50" with the full name "Bench.Data50", which is the name
// BM_FindByFullName looks up.
template <int... N>
void RegisterMany(Platform::Registry& reg, std::integer_sequence<int, N...>) {
    (reg.Add<Data<N>>("Data" + std::to_string(N), "Bench.Data" + std::to_string(N))
         .template Interface<IData>()
         .Field("value", &Data<N>::value)
         .Field("name", &Data<N>::name),
     ...);
}

struct Item {
    virtual ~Item() = default;
    int id = 0;
    float weight = 0.5f;
};
struct Weapon : Item {
    int damage = 12;
};
struct Save {
    int level = 7;
    std::string player = "player";
    std::vector<int> stars = {3, 2, 3, 1, 0, 3, 3, 2};
    std::vector<std::shared_ptr<Item>> items;
    double coins = 1234.5;
    bool sound = true;
};

// One registry serves all the benchmarks here. The first call fills it and later calls return it
// as it is, so a class is never added twice. Callers fetch it before their timed loop, which keeps
// registration out of the measurements.
Platform::Registry& BenchRegistry() {
    static Platform::Registry reg;
    static bool filled = false;
    if (!filled) {
        filled = true;
        reg.AddInterface<IData>("IData", "Bench.IData");
        RegisterMany(reg, std::make_integer_sequence<int, 64>{});
        reg.Add<Item>("Item", "Bench.Item").Field("id", &Item::id).Field("weight", &Item::weight);
        reg.Add<Weapon>("Weapon", "Bench.Weapon").Base<Item>().Field("damage", &Weapon::damage);
        reg.Add<Save>("Save", "Bench.Save")
            .Field("level", &Save::level)
            .Field("player", &Save::player)
            .Field("stars", &Save::stars)
            .Field("items", &Save::items)
            .Field("coins", &Save::coins)
            .Field("sound", &Save::sound);
    }
    return reg;
}

Save MakeSave() {
    Save save;
    for (int i = 0; i < 10; ++i) {
        // Even i gives a Weapon and odd i a plain Item, so the ten entries hold five of each. Both
        // are stored as shared_ptr<Item>, so the list mixes dynamic types behind one static type.
        save.items.push_back(i % 2 ? std::make_shared<Item>() : std::make_shared<Weapon>());
    }
    return save;
}

void BM_ConcreteDerived64(benchmark::State& state) {
    auto& reg = BenchRegistry();
    // The result covers the 64 Data classes, while Item, Weapon and Save are registered without
    // this interface.
    for (auto _ : state) benchmark::DoNotOptimize(reg.ConcreteDerived<IData>());
}
BENCHMARK(BM_ConcreteDerived64);

void BM_FindByFullName(benchmark::State& state) {
    auto& reg = BenchRegistry();
    for (auto _ : state) benchmark::DoNotOptimize(reg.FindByFullName("Bench.Data50"));
}
BENCHMARK(BM_FindByFullName);

void BM_GetFieldByName(benchmark::State& state) {
    auto& reg = BenchRegistry();
    Weapon weapon;
    // The reference is made from an Item pointer although the object is a Weapon. The field read
    // below, "weight", is registered on Item and not on Weapon itself.
    Platform::ObjectRef ref = reg.Ref(static_cast<Item*>(&weapon));
    for (auto _ : state) benchmark::DoNotOptimize(reg.GetField(ref, "weight"));
}
BENCHMARK(BM_GetFieldByName);

void BM_SaveToText(benchmark::State& state) {
    Platform::ObjectJson json(BenchRegistry());
    Save save = MakeSave();
    for (auto _ : state) benchmark::DoNotOptimize(json.ToText(save));
}
BENCHMARK(BM_SaveToText);

void BM_SaveFromText(benchmark::State& state) {
    Platform::ObjectJson json(BenchRegistry());
    // The text is written once, before timing starts, from the same data that BM_SaveToText
    // writes, so the loop measures reading only.
    std::string text = json.ToText(MakeSave());
    for (auto _ : state) benchmark::DoNotOptimize(json.FromText<Save>(text, "bench"));
}
BENCHMARK(BM_SaveFromText);

void BM_SaveFromTextBareNlohmann(benchmark::State& state) {
    // Parse alone, for the share of the registry walk in BM_SaveFromText.
    Platform::ObjectJson json(BenchRegistry());
    std::string text = json.ToText(MakeSave());
    for (auto _ : state) benchmark::DoNotOptimize(Platform::ParseJson(text, "bench"));
}
BENCHMARK(BM_SaveFromTextBareNlohmann);

}  // namespace

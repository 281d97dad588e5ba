// Instantiating a generated 200-object prefab from its cached parsed form, and parsing it from
// its text.
#include <benchmark/benchmark.h>

#include "platform/core/Registry.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineClasses.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/PrefabReferences.h"

namespace {

using namespace Platform;
using Json = nlohmann::ordered_json;

// Times two costs of one generated 200-object tree: building live objects from an entry already
// held by a PrefabLibrary, and turning the tree's text into such an entry. Both benchmarks begin
// by resetting the global Registry and filling it with the engine's classes and the two components
// declared here, whose registered class and field names the generated JSON repeats. Each clears
// the Registry at its end, leaving none of these classes to later benchmarks.
class BenchBody : public Component {
public:
    float mass = 1;
    float drag = 0;
};

class BenchLink : public Component {
public:
    float speed = 0;
    std::string label;
    Handle<GameObject> target;
    Handle<BenchBody> body;
};

void RegisterBenchClasses() {
    auto& reg = Registry::Instance();
    // The benchmark library may call a benchmark function several times while it picks an
    // iteration count, so the shared registry is emptied before the same names are added again.
    reg.Clear();
    RegisterEngineClasses(reg);
    reg.Add<BenchBody>("BenchBody", "Bench.BenchBody")
        .Base<Component>()
        .Field("mass", &BenchBody::mass)
        .Field("drag", &BenchBody::drag);
    reg.Add<BenchLink>("BenchLink", "Bench.BenchLink")
        .Base<Component>()
        .Field("speed", &BenchLink::speed)
        .Field("label", &BenchLink::label)
        .Field("target", &BenchLink::target)
        .Field("body", &BenchLink::body);
    // BenchLink::body holds a component handle while the JSON gives it an object id, so BenchBody
    // is registered as a reference type too.
    PrefabReferences::Register<BenchBody>("BenchBody");
}

// A root with 19 groups of 10 objects plus the group nodes: 1 + 19 * (1 + 9) + 9 = 200 objects.
// Every object has a body and a link component that references another object of the tree.
Json GeneratedPrefab(int objects) {
    int made = 0;
    auto node = [&](const std::string& id, int index) {
        ++made;
        // Values follow from the index: object 10 is a Prop on layer 2 at (5, 3, 0), turned by 10,
        // with mass 11 and speed 20.
        Json n = {{"id", id},
                  {"name", "Object" + std::to_string(index)},
                  {"tag", index % 3 == 0 ? "Trap" : "Prop"},
                  {"layer", index % 8},
                  {"transform",
                   {{"position", {index * 0.5, index % 7, 0}}, {"rotation", {0, 0, index % 360}}}}};
        // The doubled braces around ref make an object with one key; single braces would make an
        // array of two strings.
        n["components"] = Json::array(
            {{{"type", "BenchBody"}, {"fields", {{"mass", 1.0 + index}, {"drag", 0.1}}}},
             {{"type", "BenchLink"},
              {"fields",
               {{"speed", index * 2.0},
                {"label", "link" + std::to_string(index)},
                {"target", {{"ref", "root"}}},
                {"body", {{"ref", id}}}}}}});
        n["children"] = Json::array();
        return n;
    };
    Json root = node("root", 0);
    int index = 1;
    while (made < objects) {
        Json group = node("g" + std::to_string(index), index);
        ++index;
        // The count is tested here too because the last group falls short: after 19 full groups
        // 191 nodes exist, g191 makes 192, and eight children (o192 to o199) reach 200.
        for (int i = 0; i < 9 && made < objects; ++i, ++index) {
            group["children"].push_back(node("o" + std::to_string(index), index));
        }
        // The group is moved into the root, so its children must be complete by now.
        root["children"].push_back(std::move(group));
    }
    return root;
}

void BM_InstantiatePrefab200(benchmark::State& state) {
    RegisterBenchClasses();
    Application app;
    PrefabLibrary library;
    auto prefab = library.Add("Bench/Generated200", GeneratedPrefab(200), "generated");
    if (prefab->ObjectCount() != 200) state.SkipWithError("fixture is not 200 objects");
    for (auto _ : state) {
        GameObject* go = library.Instantiate(*prefab);
        benchmark::DoNotOptimize(go);
        // Destroying each tree off the clock keeps teardown out of the result and stops live
        // objects from piling up between rounds.
        state.PauseTiming();
        Object::DestroyImmediate(go);
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 200,
                                                     benchmark::Counter::kIsRate);
    Registry::Instance().Clear();
}
BENCHMARK(BM_InstantiatePrefab200)->Unit(benchmark::kMicrosecond);

// From the prefab file's text to a library entry; each round adds under a new key, so no
// clearing is timed (the entries are dropped outside the timing now and then).
void BM_ParsePrefab200(benchmark::State& state) {
    RegisterBenchClasses();
    PrefabLibrary library;
    const std::string text = GeneratedPrefab(200).dump();
    long key = 0;
    for (auto _ : state) {
        Json doc = Json::parse(text);
        benchmark::DoNotOptimize(library.Add("Bench/Generated200/" + std::to_string(key++),
                                             std::move(doc), "generated"));
        // The key has already been incremented, so the first clearing comes after 256 entries, and
        // the library never holds more than that.
        if (key % 256 == 0) {
            state.PauseTiming();
            library.Clear();
            state.ResumeTiming();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    Registry::Instance().Clear();
}
BENCHMARK(BM_ParsePrefab200)->Unit(benchmark::kMicrosecond);

}  // namespace

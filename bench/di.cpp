// Signal fire against the same handlers called directly, and resolving a cached binding.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/di/SignalBus.h"

namespace {

struct ProgressSignal {
    int value = 0;
};

constexpr int kHandlers = 10;

void BM_SignalFireTenSubscribers(benchmark::State& state) {
    Platform::SignalBus bus;
    bus.DeclareSignal<ProgressSignal>();
    int sum = 0;
    for (int i = 0; i < kHandlers; ++i)
        bus.Subscribe<ProgressSignal>([&sum](const ProgressSignal& s) { sum += s.value; });
    ProgressSignal signal{1};
    for (auto _ : state) {
        bus.Fire(signal);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SignalFireTenSubscribers);

// One subscriber's work as a plain call: never inlined, and the memory clobber keeps the
// compiler from merging the ten calls into one.
[[gnu::noinline]] void AddValue(int& sum, const ProgressSignal& s) {
    sum += s.value;
    benchmark::ClobberMemory();
}

void BM_DirectCallsTenPlainCalls(benchmark::State& state) {
    int sum = 0;
    ProgressSignal signal{1};
    for (auto _ : state) {
        for (int i = 0; i < kHandlers; ++i) AddValue(sum, signal);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DirectCallsTenPlainCalls);

class IService {
public:
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
class Other {
public:
    virtual ~Other() = default;
    int other = 0;
};
class Service : public Other, public IService {
public:
    int Value() const override { return 1; }
};

void BM_ResolveCachedBinding(benchmark::State& state) {
    Platform::DiContainer container;
    // Some neighbours, so the lookup is not the only binding.
    for (int i = 0; i < 20; ++i) container.Bind<Other>();
    container.Bind<IService, Service>().AsCached();
    container.Start();
    for (auto _ : state) {
        auto service = container.Resolve<IService>();
        benchmark::DoNotOptimize(service.get());
    }
}
BENCHMARK(BM_ResolveCachedBinding);

void BM_ResolveCachedFromSceneContainer(benchmark::State& state) {
    Platform::DiContainer project;
    project.Bind<IService, Service>().AsCached();
    auto scene = project.CreateChild();
    for (auto _ : state) {
        auto service = scene->Resolve<IService>();
        benchmark::DoNotOptimize(service.get());
    }
}
BENCHMARK(BM_ResolveCachedFromSceneContainer);

}  // namespace

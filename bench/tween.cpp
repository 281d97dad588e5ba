// One frame update of 1,000 running tweens: float tweens through getter/setter and sequences
// of vector moves, with loops so none of them ends during the run.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/engine/Math.h"
#include "platform/tween/TweenManager.h"

namespace {

using namespace Platform;

void BM_UpdateRunningTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    TweenManager mgr;
    std::vector<float> floats(static_cast<size_t>(count));
    std::vector<Vector3> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<size_t>(i);
        if (i % 4 == 3) {
            // Every fourth one is a sequence of two moves with a pause.
            Sequence s = mgr.CreateSequence();
            auto get = [&points, k] { return points[k]; };
            auto set = [&points, k](Vector3 v) { points[k] = v; };
            s.Append(mgr.To(get, set, Vector3(1, 2, 0), 0.7f).SetEase(Ease::OutBack))
                .AppendInterval(0.2f)
                .Append(mgr.To(get, set, Vector3(-1, 0, 0), 0.5f).SetEase(Ease::InOutSine))
                .SetLoops(-1, LoopType::Yoyo);
        } else {
            mgr.To([&floats, k] { return floats[k]; }, [&floats, k](float v) { floats[k] = v; },
                   10.0f, 0.5f + 0.001f * static_cast<float>(i))
                .SetEase(static_cast<Ease>(1 + i % 35))
                .SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        }
    }
    mgr.Update(0.016f, 0.016f);  // start values read
    for (auto _ : state) {
        mgr.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(floats.data());
        benchmark::DoNotOptimize(points.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_UpdateRunningTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

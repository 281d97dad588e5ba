// Cost of awaiting a task that has already finished, against a plain call returning the value.
#include <benchmark/benchmark.h>

#include "platform/async/Awaitables.h"
#include "platform/async/ManualLoop.h"
#include "platform/async/Task.h"

namespace {

using Platform::Task;

__attribute__((noinline)) int PlainValue(int x) {
    return x + 1;
}

void BM_PlainCall(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        x = PlainValue(x);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_PlainCall);

Task<> AwaitFinished(benchmark::State& state, Task<int> done) {
    int sum = 0;
    for (auto _ : state) {
        sum += co_await done;
        benchmark::DoNotOptimize(sum);
    }
}

void BM_AwaitFinishedTask(benchmark::State& state) {
    Platform::ManualLoop loop;
    Task<> run = AwaitFinished(state, Task<int>::FromResult(1));
    if (!run.IsCompleted()) state.SkipWithError("awaiting a finished task suspended");
}
BENCHMARK(BM_AwaitFinishedTask);

Task<int> Immediate(int x) {
    co_return x + 1;
}

Task<> CallImmediate(benchmark::State& state) {
    int x = 0;
    for (auto _ : state) {
        x = co_await Immediate(x);
        benchmark::DoNotOptimize(x);
    }
}

// Starting a coroutine that finishes at once and awaiting it (frame and state allocation).
void BM_StartAndAwaitImmediateTask(benchmark::State& state) {
    Platform::ManualLoop loop;
    Task<> run = CallImmediate(state);
    if (!run.IsCompleted()) state.SkipWithError("an immediate task suspended");
}
BENCHMARK(BM_StartAndAwaitImmediateTask);

Task<> FrameLoop(benchmark::State& state) {
    for (auto _ : state) co_await Platform::NextFrame();
}

// One suspended coroutine resumed by one scheduler frame.
void BM_NextFrameResume(benchmark::State& state) {
    Platform::ManualLoop loop;
    Task<> run = FrameLoop(state);
    while (!run.IsCompleted()) loop.Step();
}
BENCHMARK(BM_NextFrameResume);

}  // namespace

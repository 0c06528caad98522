// The frame loop's costs: Update dispatch against a plain loop of virtual
// calls, timed sequences resumed each frame, and allocations in a steady
// frame (there must be none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "bench/alloc_counter.h"
#include "engine/core/engine.h"

namespace dm {
namespace {

struct Ticker : Component {
  DM_COMPONENT(Ticker)
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Idle : Component {
  DM_COMPONENT(Idle)
};

struct Waiter : Component {
  DM_COMPONENT(Waiter)
 public:
  long long resumes = 0;
  Sequence Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
};

constexpr int kComponents = 10000;

// The baseline: the same objects, one virtual Update each, nothing else.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine engine;
  std::vector<Component*> list;
  for (int i = 0; i < kComponents; ++i) list.push_back(&engine.world().CreateObject("o").AddComponent<Ticker>());
  for (auto _ : state) {
    for (Component* c : list) c->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_UpdateDispatch(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < kComponents; ++i) engine.world().CreateObject("o").AddComponent<Ticker>();
  engine.Frame(1.0 / 60.0);  // past Start
  for (auto _ : state) {
    engine.world().RunUpdate();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_UpdateDispatch);

// 10,000 sequences each waiting one frame: the resume phase of one frame.
void BM_SequenceResume(benchmark::State& state) {
  Engine engine;
  std::vector<Waiter*> waiters;
  for (int i = 0; i < kComponents; ++i) {
    Waiter& w = engine.world().CreateObject("w").AddComponent<Waiter>();
    w.StartSequence("Loop", w.Loop());
    waiters.push_back(&w);
  }
  int64_t& frame = engine.time().frameCount;
  for (auto _ : state) {
    ++frame;
    engine.world().ResumeSequences();
  }
  state.SetItemsProcessed(state.iterations() * kComponents);
  state.counters["ns_per_resume"] = benchmark::Counter(static_cast<double>(state.iterations() * kComponents),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResume);

// A steady frame of 1,000 idle objects: allocations per frame (goal: 0).
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 1000; ++i) engine.world().CreateObject("idle").AddComponent<Idle>();
  double now = 0.0;
  for (int i = 0; i < 10; ++i) engine.Frame(now += 1.0 / 60.0);  // warm up: starts, scratch lists
  const long long before = AllocationCount();
  for (auto _ : state) engine.Frame(now += 1.0 / 60.0);
  const long long allocations = AllocationCount() - before;
  state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  if (allocations != 0) state.SkipWithError("a steady frame allocated");
}
BENCHMARK(BM_SteadyFrameAllocations);

}  // namespace
}  // namespace dm

BENCHMARK_MAIN();

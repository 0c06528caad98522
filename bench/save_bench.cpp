// GetTotalCash on a save holding 1 MiB in each picture array, against a raw
// read of the same file into memory in the same run (goal: within 2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/files/files.h"
#include "engine/os/memory.h"
#include "engine/prefs/prefs.h"
#include "game/game_state/game_controller.h"
#include "game/game_types.h"

namespace dm {
namespace {

// Points the data folder and the preferences at a temporary directory before it touches the
// controller, then fills the save through the game's own setters. The destructor deletes the whole
// directory, so the fixture must live as long as the timed loop.
struct SaveWithPictures {
  SaveWithPictures() {
    folder = std::filesystem::temp_directory_path() / "dm-save-bench";
    std::filesystem::create_directories(folder);
    DataFolder::Set(folder.string());
    PrefStore::Global().Open((folder / "prefs.json").string());
    game::RegisterGameTypes();
    game::GameController& gc = game::GameController::Instance();
    std::vector<uint8_t> picture(1 << 20);
    // The cast keeps the low eight bits. As 31 is odd, each run of 256 bytes holds every byte
    // value once.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint8_t>(i * 31);
    gc.SetCustome(picture);
    gc.SetCustomeBillboard(picture);
    gc.SetTotalCash(4242);
  }
  ~SaveWithPictures() { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_RawRead(benchmark::State& state) {
  Engine engine;
  SaveWithPictures save;
  std::vector<uint8_t> bytes;
  std::string error;
  for (auto _ : state) {
    Files::ReadAll(game::SaveFile::Path(), bytes, error);
    benchmark::DoNotOptimize(bytes.data());
  }
  // bytes holds the last read, so its size stands for each iteration's share of the throughput.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMicrosecond);

void BM_GetTotalCash(benchmark::State& state) {
  Engine engine;
  SaveWithPictures save;
  game::GameController& gc = game::GameController::Instance();
  for (auto _ : state) benchmark::DoNotOptimize(gc.GetTotalCash());
}
BENCHMARK(BM_GetTotalCash)->Unit(benchmark::kMicrosecond);

// Both, interleaved in one loop, so that the ratio compares like with like.
void BM_GetTotalCashOverRawRead(benchmark::State& state) {
  Engine engine;
  SaveWithPictures save;
  game::GameController& gc = game::GameController::Instance();
  std::vector<uint8_t> bytes;
  std::string error;
  // Totals over the whole loop: the ratio compares sums, so one odd iteration counts only by its
  // length.
  double raw = 0, cash = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    Files::ReadAll(game::SaveFile::Path(), bytes, error);
    benchmark::DoNotOptimize(bytes.data());
    // This one reading ends the raw read and starts the cash query, leaving no untimed gap between
    // them.
    auto t1 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(gc.GetTotalCash());
    auto t2 = std::chrono::steady_clock::now();
    raw += Seconds(t1 - t0);
    cash += Seconds(t2 - t1);
  }
  // For example, 3 ms in cash over 2 ms in raw gives 1.5, within the goal of 2.
  state.counters["ratio"] = cash / raw;
}
BENCHMARK(BM_GetTotalCashOverRawRead)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dm

int main(int argc, char** argv) {
  // Must come before the benchmark library and the fixtures start allocating, which is why main is
  // written out here.
  dm::ConfigureAllocator();  // as the game does at start-up
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

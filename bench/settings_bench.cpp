// What the desktop settings file costs: a read, a write that changes a value (one disk
// sync), and a write of a value already stored (no lock, no write).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "framework/settings_store.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;

// A settings folder beside the other temporary files, holding what a player has stored.
struct BenchStore {
  BenchStore()
      : dir(fs::temp_directory_path() / ("kelto-settings-bench-" + std::to_string(::getpid()))),
        store(MakeDesktopSettings(dir.string())) {
    store.WriteInteger("", "GameId", 4);
    store.WriteBool("", "Sound", false);
    for (const char* key : {"X", "Y", "W", "H"}) store.WriteInteger("Frame", key, 600);
    store.WriteInteger("Tabletop", "ColorR", 200);
    store.WriteString("Tabletop", "ImagePath", "/home/player/Pictures/felt.bmp");
    StoreVariation(store, 0, 1);
  }
  ~BenchStore() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  fs::path dir;
  SettingsStore store;
};

void BM_ReadValue(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bench.store.ReadInteger("Frame", "W", 0));
  }
}
BENCHMARK(BM_ReadValue)->Unit(benchmark::kMicrosecond);

void BM_WriteChangedValue(benchmark::State& state) {
  BenchStore bench;
  std::int32_t width = 600;
  for (auto _ : state) bench.store.WriteInteger("Frame", "W", ++width);
}
BENCHMARK(BM_WriteChangedValue)->Unit(benchmark::kMicrosecond);

void BM_WriteSameValue(benchmark::State& state) {
  BenchStore bench;
  for (auto _ : state) bench.store.WriteInteger("Frame", "W", 600);
}
BENCHMARK(BM_WriteSameValue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto

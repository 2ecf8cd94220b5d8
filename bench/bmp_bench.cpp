// What loading a picture file costs: a bare picture, the same picture in a file padded far
// beyond what its header declares (sparse: reading it whole would read every byte), and a
// table-sized photograph for scale.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "fuzz/bmp_seeds.h"
#include "platform/graphics.h"

namespace kelto {
namespace {

namespace fs = std::filesystem;

// A 24-bit bottom-up file of width x height pixels of one grey.
std::vector<std::uint8_t> Plain24(std::uint32_t width, std::uint32_t height) {
  const std::uint32_t stride = (width * 24 + 31) / 32 * 4;
  std::vector<std::uint8_t> b(54 + stride * height, 0x80);
  const auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<std::uint32_t>(b.size()), 4);
  put(6, 0, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, width, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(30, 0, 4);
  put(34, stride * height, 4);
  for (std::size_t at = 38; at < 54; ++at) b[at] = 0;
  return b;
}

// A picture file of its own in the temporary folder, padded (sparsely) to size bytes.
struct BenchFile {
  BenchFile(const std::vector<std::uint8_t>& bytes, std::uint64_t size)
      : path(
            (fs::temp_directory_path() / ("kelto-bmp-bench-" + std::to_string(::getpid()) + ".bmp"))
                .string()) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    fs::resize_file(path, std::max<std::uint64_t>(size, bytes.size()));
  }
  ~BenchFile() {
    std::error_code ignored;
    fs::remove(path, ignored);
  }
  std::string path;
};

void Load(benchmark::State& state, const std::vector<std::uint8_t>& bytes, std::uint64_t size) {
  const BenchFile file(bytes, size);
  for (auto _ : state) {
    auto picture = LoadBmpFile(file.path);
    if (!picture) state.SkipWithError("the picture did not load");
    benchmark::DoNotOptimize(picture);
  }
}

void BM_LoadOnePixel(benchmark::State& state) {
  Load(state, Plain24(1, 1), 0);
}
BENCHMARK(BM_LoadOnePixel)->Unit(benchmark::kMicrosecond);

void BM_LoadOnePixelPaddedTo511MiB(benchmark::State& state) {
  Load(state, Plain24(1, 1), std::uint64_t{511} << 20);
}
BENCHMARK(BM_LoadOnePixelPaddedTo511MiB)->Unit(benchmark::kMicrosecond);

void BM_LoadEightBitPaddedTo511MiB(benchmark::State& state) {
  for (const seeds::Seed& seed : seeds::AllSeeds()) {
    if (seed.name == "8bit.bmp") Load(state, seed.bytes, std::uint64_t{511} << 20);
  }
}
BENCHMARK(BM_LoadEightBitPaddedTo511MiB)->Unit(benchmark::kMicrosecond);

void BM_LoadPhotograph1920x1080(benchmark::State& state) {
  Load(state, Plain24(1920, 1080), 0);
}
BENCHMARK(BM_LoadPhotograph1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelto

// How long the renderer takes to draw what the table caches for one card size (52 faces,
// the back and the mask; the court portraits and the decorated ace decoded for their faces
// included), and to load the pictures it keeps.
#include <benchmark/benchmark.h>

#include "cards/card.h"
#include "faces/card_renderer.h"

namespace {

using namespace kelto;

void BM_MakeCardSet(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  LoadCardArt();  // the glyphs and suit symbols faces keep are loaded outside the timing
  for (auto _ : state) {
    // Each round starts as a size's first use does: nothing stretched for it yet.
    state.PauseTiming();
    SelectCardSize(size == 1 ? 2 : size - 1);
    SelectCardSize(size);
    state.ResumeTiming();
    for (int suit = 0; suit < 4; ++suit) {
      for (int rank = 0; rank < 13; ++rank) {
        auto face = FaceFor(size, FaceKey(rank, suit));
        benchmark::DoNotOptimize(face.get());
      }
    }
    auto back = BackFor(size);
    auto mask = MaskFor(size);
    benchmark::DoNotOptimize(back.get());
    benchmark::DoNotOptimize(mask.get());
  }
  state.SetItemsProcessed(state.iterations() * 54);
}
BENCHMARK(BM_MakeCardSet)->Arg(80)->Arg(24)->Unit(benchmark::kMillisecond);

// One face of each kind: the pip card with most pips, a court card, the decorated ace.
void BM_MakeFace(benchmark::State& state) {
  const int key = static_cast<int>(state.range(0));
  LoadCardArt();
  SelectCardSize(80);
  for (auto _ : state) {
    auto face = FaceFor(80, key);
    benchmark::DoNotOptimize(face.get());
  }
}
BENCHMARK(BM_MakeFace)
    ->Arg(FaceKey(9, Hearts))
    ->Arg(FaceKey(King, Hearts))
    ->Arg(FaceKey(Ace, Spades))
    ->Unit(benchmark::kMicrosecond);

// Shrinking one picture to its place on a card of size 80: a court portrait (24-bit) into
// the picture frame, a rank glyph (two-colour) into the corner index, a suit symbol
// (two-colour) to a pip.
void BM_ShrinkPicture(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  const std::unique_ptr<Bitmap> picture = LoadResourceBitmap(id);
  const CardMeasures m = MeasureCard(80);
  const bool court = id >= 8378;
  const bool suit = id >= 8355 && !court;
  const std::int32_t w = court ? m.frameWidth - 2 : suit ? m.pipWidth : m.indexWidth;
  const std::int32_t h = court ? m.frameHeight - 2 : suit ? m.pipHeight : m.indexHeight;
  Bitmap target(w, h);
  DeviceContext dc(target);
  for (auto _ : state) {
    dc.StretchBitmap(Rect{0, 0, w, h}, *picture);
    benchmark::DoNotOptimize(&target);
  }
}
BENCHMARK(BM_ShrinkPicture)->Arg(8386)->Arg(8313)->Arg(8355)->Unit(benchmark::kMicrosecond);

void BM_LoadPictures(benchmark::State& state) {
  for (auto _ : state) {
    StandardCardRenderer renderer;
    LoadCardArt();
    benchmark::DoNotOptimize(&renderer);
  }
}
BENCHMARK(BM_LoadPictures)->Unit(benchmark::kMillisecond);

}  // namespace

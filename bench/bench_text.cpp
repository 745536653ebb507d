// A typical line of the wizard's text drawn with the system's fonts, beside a fill of the same
// box (the baseline; compare times), at 8, 16 and 32 bits per pixel (the argument). LoadFonts
// measures the fonts' start-up with the first line drawn after it; PaintBackdrop the start-up's
// backdrop, its credit lines drawn from fonts just opened (argument 1) or from fonts that have
// drawn them before, as after a resize (argument 0).

#include <benchmark/benchmark.h>

#include "app/backdrop.h"
#include "bench_screen.h"
#include "platform/fonts.h"

namespace {

const base::Str255 kLine = "Setup will install Tavrel in the following folder. To continue,";

void DrawTextLine(benchmark::State& state) {
  bench::Screen screen(static_cast<int>(state.range(0)));
  const gfx::Colour background = gfx::PackColor(191, 191, 191);
  const gfx::Colour ink = gfx::PackColor(0, 0, 63);
  gfx::FillRect(0, 0, bench::kScreenWidth - 1, bench::kScreenHeight - 1, background);
  gui::Text().CurrentFont = gui::kFontRegular;
  for (auto _ : state) {
    gui::DrawText(20, 100, kLine, ink);
    benchmark::ClobberMemory();
  }
}

void FillTextBox(benchmark::State& state) {
  bench::Screen screen(static_cast<int>(state.range(0)));
  gui::Text().CurrentFont = gui::kFontRegular;
  const std::int32_t width = gui::MeasureText(kLine);
  gfx::Colour colour = 0;
  for (auto _ : state) {
    gfx::FillRectClipped(20, 100, 20 + width - 1, 100 + gui::kLinePitch - 1, colour++ & 0x7F);
    benchmark::ClobberMemory();
  }
}

// What the start-up pays for its fonts up to the first line of text.
void LoadFonts(benchmark::State& state) {
  bench::Screen screen(32);
  for (auto _ : state) {
    platform::ReleaseFonts();
    gui::Text() = {};
    gui::Text().face_name = "default";
    gui::LoadFonts();
    gui::DrawText(20, 100, kLine, 0);
    benchmark::ClobberMemory();
  }
}

void PaintBackdrop(benchmark::State& state) {
  bench::Screen screen(32);
  const bool fresh_fonts = state.range(0) != 0;
  app::PaintBackdrop();
  for (auto _ : state) {
    if (fresh_fonts) platform::ReleaseFonts();
    app::PaintBackdrop();
    benchmark::ClobberMemory();
  }
}

}  // namespace

BENCHMARK(DrawTextLine)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(FillTextBox)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(LoadFonts)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintBackdrop)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

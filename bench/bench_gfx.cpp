// The engine's bulk pixel routines beside the plain memory operations that bound them, on a
// 640x480 surface at 8, 16 and 32 bits per pixel (the benchmark argument). Compare by bytes per
// second: FillRect and FillRectInset with Memset, PutImage and PutImageInset with Memcpy,
// GetPutImage with MemcpyTwice, PutPixel with StorePixel, MaskedCopy with Memcpy.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/display.h"
#include "gfx/offscreen.h"

namespace {

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;

std::vector<std::uint8_t> surface;

// Points the engine at a plain 640x480 buffer at the given depth; no display needed.
std::size_t UseSurface(int bits_per_pixel) {
  gfx::Engine() = {};
  gfx::Offscreen() = {};
  auto& e = gfx::Engine();
  e.BitsPerPixel = static_cast<std::uint8_t>(bits_per_pixel);
  gfx::SelectPixelOps();
  e.ScreenWidth = kWidth;
  e.ScreenHeight = kHeight;
  e.MaxX = kWidth - 1;
  e.MaxY = kHeight - 1;
  e.RowBytes = kWidth * e.BytesPerPixel;
  for (std::int32_t y = 0; y < kHeight; ++y) e.RowOffsets[y] = y * e.RowBytes;
  e.SurfaceBytes = kHeight * e.RowBytes;
  surface.assign(e.SurfaceBytes, 0);
  e.PixelBase = surface.data();
  e.ScreenPixels = surface.data();
  e.Clip = {0, 0, e.MaxX, e.MaxY};
  return static_cast<std::size_t>(e.SurfaceBytes);
}

void Finish(benchmark::State& state, std::size_t bytes_per_iteration) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes_per_iteration));
}

void FillRect(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  gfx::Colour colour = 1;
  for (auto _ : state) {
    gfx::FillRect(0, 0, kWidth - 1, kHeight - 1, colour++);
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

// Rows that do not span the surface, so each is filled on its own.
void FillRectInset(benchmark::State& state) {
  UseSurface(static_cast<int>(state.range(0)));
  gfx::Colour colour = 1;
  for (auto _ : state) {
    gfx::FillRect(1, 0, kWidth - 2, kHeight - 1, colour++);
    benchmark::ClobberMemory();
  }
  Finish(state, static_cast<std::size_t>(kWidth - 2) * kHeight * gfx::Engine().BytesPerPixel);
}

void Memset(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  int value = 1;
  for (auto _ : state) {
    std::memset(surface.data(), value++, bytes);
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

std::vector<std::uint8_t> WholeImage() {
  std::vector<std::uint8_t> image(gfx::ImageSize(0, 0, kWidth - 1, kHeight - 1));
  gfx::GetImage(0, 0, kWidth - 1, kHeight - 1, image.data());
  return image;
}

void PutImage(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  const std::vector<std::uint8_t> image = WholeImage();
  for (auto _ : state) {
    gfx::PutImage(0, 0, image.data());
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

// An image narrower than the surface, so each row is copied on its own.
void PutImageInset(benchmark::State& state) {
  UseSurface(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> image(gfx::ImageSize(1, 0, kWidth - 2, kHeight - 1));
  gfx::GetImage(1, 0, kWidth - 2, kHeight - 1, image.data());
  for (auto _ : state) {
    gfx::PutImage(1, 0, image.data());
    benchmark::ClobberMemory();
  }
  Finish(state, image.size() - gfx::kImageHeaderBytes);
}

void Memcpy(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  const std::vector<std::uint8_t> source(bytes, 7);
  for (auto _ : state) {
    std::memcpy(surface.data(), source.data(), bytes);
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

void GetPutImage(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> image = WholeImage();
  for (auto _ : state) {
    gfx::GetImage(0, 0, kWidth - 1, kHeight - 1, image.data());
    gfx::PutImage(0, 0, image.data());
    benchmark::ClobberMemory();
  }
  Finish(state, 2 * bytes);
}

void MemcpyTwice(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> copy(bytes);
  for (auto _ : state) {
    std::memcpy(copy.data(), surface.data(), bytes);
    benchmark::ClobberMemory();
    std::memcpy(surface.data(), copy.data(), bytes);
    benchmark::ClobberMemory();
  }
  Finish(state, 2 * bytes);
}

void PutPixel(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) gfx::PutPixel(x, y, static_cast<gfx::Colour>(x));
    }
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

// The same stores written inline, with the pixel size known to the compiler.
template <class Pixel>
void StoreEveryPixel() {
  const auto& e = gfx::Engine();
  for (std::int32_t y = 0; y < kHeight; ++y) {
    std::uint8_t* row = e.PixelBase + e.RowOffsets[y];
    for (std::int32_t x = 0; x < kWidth; ++x) {
      const Pixel p = static_cast<Pixel>(x);
      std::memcpy(row + x * sizeof(Pixel), &p, sizeof p);
    }
  }
}

void StorePixel(benchmark::State& state) {
  const int bits_per_pixel = static_cast<int>(state.range(0));
  const std::size_t bytes = UseSurface(bits_per_pixel);
  for (auto _ : state) {
    if (bits_per_pixel == 8) StoreEveryPixel<std::uint8_t>();
    if (bits_per_pixel == 16) StoreEveryPixel<std::uint16_t>();
    if (bits_per_pixel == 32) StoreEveryPixel<std::uint32_t>();
    benchmark::ClobberMemory();
  }
  Finish(state, bytes);
}

// A whole-surface window repainted through the off-screen buffer; range(1) is the percentage
// of it covered by a window in front (its right part, as overlapping windows do).
void MaskedCopy(benchmark::State& state) {
  const std::size_t bytes = UseSurface(static_cast<int>(state.range(0)));
  gfx::CreateMask(kWidth, kHeight);
  const std::int32_t covered = kWidth * static_cast<std::int32_t>(state.range(1)) / 100;
  gfx::FillMask(kWidth - covered, 0, kWidth - 1, kHeight - 1, 255);
  gfx::BeginOffscreen(kWidth, kHeight);
  for (auto _ : state) {
    gfx::PutOffscreenMasked(0, 0);
    benchmark::ClobberMemory();
  }
  gfx::EndOffscreen();
  gfx::FreeMask();
  Finish(state, bytes);
}

void Depths(benchmark::internal::Benchmark* b) {
  b->Arg(8)->Arg(16)->Arg(32);
}

BENCHMARK(FillRect)->Apply(Depths);
BENCHMARK(FillRectInset)->Apply(Depths);
BENCHMARK(Memset)->Apply(Depths);
BENCHMARK(PutImage)->Apply(Depths);
BENCHMARK(PutImageInset)->Apply(Depths);
BENCHMARK(Memcpy)->Apply(Depths);
BENCHMARK(GetPutImage)->Apply(Depths);
BENCHMARK(MemcpyTwice)->Apply(Depths);
BENCHMARK(PutPixel)->Apply(Depths);
BENCHMARK(StorePixel)->Apply(Depths);
BENCHMARK(MaskedCopy)->ArgsProduct({{8, 16, 32}, {0, 50}});

}  // namespace

BENCHMARK_MAIN();

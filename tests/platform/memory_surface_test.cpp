/*
 * Tests SurfaceTable, which hands out nonzero handles for in-memory pixel buffers and describes,
 * finds and destroys them by handle. It also tests the fixed 256-entry palette that PixelToXrgb
 * uses for 8-bit pixels.
 */
#include "platform/memory_surface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using platform::Handle;
using platform::SurfaceDescription;
using platform::SurfaceTable;

TEST(SurfaceTableTest, HandsOutDescribesAndForgetsSurfaces) {
  SurfaceTable table;
  const Handle a = table.Create(5, 3, 16);
  const Handle b = table.Create(7, 2, 8);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(table.size(), 2u);

  SurfaceDescription d;
  ASSERT_TRUE(table.Describe(a, &d));
  EXPECT_EQ(d.width, 5);
  EXPECT_EQ(d.height, 3);
  EXPECT_EQ(d.pixel_bytes, 2);
  EXPECT_EQ(d.row_bytes, 12);  // 10 bytes padded to whole words
  ASSERT_NE(table.Find(a), nullptr);
  EXPECT_EQ(d.pixels, table.Find(a)->pixels.data());

  table.Destroy(a);
  table.Destroy(a);  // already gone: ignored
  EXPECT_EQ(table.size(), 1u);
  // Describe on a destroyed handle must return false without writing, so the 99 survives.
  SurfaceDescription untouched;
  untouched.width = 99;
  EXPECT_FALSE(table.Describe(a, &untouched));
  EXPECT_EQ(untouched.width, 99);
  EXPECT_EQ(table.Find(a), nullptr);
  EXPECT_NE(table.Find(b), nullptr);
}

// 24 bits, a zero width and a negative height are each refused with handle 0, and nothing is
// added. Describe of handle 0 returns false even with a null output.
TEST(SurfaceTableTest, RefusedSurfacesGetNoHandle) {
  SurfaceTable table;
  EXPECT_EQ(table.Create(4, 4, 24), 0u);
  EXPECT_EQ(table.Create(0, 4, 32), 0u);
  EXPECT_EQ(table.Create(4, -1, 8), 0u);
  EXPECT_EQ(table.size(), 0u);
  EXPECT_FALSE(table.Describe(0, nullptr));
}

// The engine's palette and the colours the window shows for 8-bit pixels come from one table.
TEST(FixedPaletteTest, LevelsAndShownColoursAgree) {
  const auto& palette = platform::FixedPalette();
  struct Case {
    int index, r, g, b;
  };
  for (const Case c :
       {Case{0, 0, 0, 0}, Case{1, 15, 7, 15}, Case{0x49, 15, 15, 31}, Case{255, 63, 63, 63}}) {
    EXPECT_EQ(palette[c.index * 3 + 0], c.r) << c.index;
    EXPECT_EQ(palette[c.index * 3 + 1], c.g) << c.index;
    EXPECT_EQ(palette[c.index * 3 + 2], c.b) << c.index;
  }
  // Palette levels run from 0 to 63 and are multiplied by 4 into 8-bit channels, with red highest.
  // For example, entry 255 at 63, 63, 63 shows as 0xFCFCFC.
  for (std::uint32_t i = 0; i < 256; ++i) {
    const std::uint32_t expected =
        (palette[i * 3] * 4u << 16) | (palette[i * 3 + 1] * 4u << 8) | palette[i * 3 + 2] * 4u;
    EXPECT_EQ(platform::PixelToXrgb(i, 8), expected) << i;
  }
}

}  // namespace

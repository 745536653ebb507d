#include "gui/gradients.h"

#include <gtest/gtest.h>

#include "gfx/display.h"
#include "gfx/test_surface.h"
#include "gui/text.h"

namespace gui {
namespace {

using gfx::test::TestSurface;

struct EntryCase {
  int index;
  std::uint8_t r, g, b;
};

void ExpectEntries(int table, std::initializer_list<EntryCase> cases) {
  for (const EntryCase& c : cases) {
    const GradientEntry& entry = Gradients().tables[table][c.index];
    EXPECT_EQ(entry.r, c.r) << "entry " << c.index;
    EXPECT_EQ(entry.g, c.g) << "entry " << c.index;
    EXPECT_EQ(entry.b, c.b) << "entry " << c.index;
  }
}

// Each entry is start + i/256 of the difference, halves going to the even neighbour; the last
// entry stops 1/256 short of the end.
TEST(GradientTest, BuildGradientRampsAndRoundsHalvesToEven) {
  Gradients() = {};
  BuildGradient(0, 0, 70, 255, 255, 127, 191);
  ExpectEntries(0, {
                       {0, 0, 70, 255},
                       {1, 1, 70, 255},      // 0.996, 70.22, 254.75
                       {2, 2, 70, 254},      // 254.5 goes to 254
                       {6, 6, 71, 254},      // 253.5 goes to 254 as well
                       {128, 128, 98, 223},  // 127.5 -> 128, 98.5 -> 98, 223
                       {255, 254, 127, 191},
                   });
}

TEST(GradientTest, TablesStartWithTheToolkitRamps) {
  Gradients() = {};
  ExpectEntries(kInactiveTitleGradient, {{0, 70, 70, 70}, {255, 127, 127, 127}});
  ExpectEntries(kHintGradient, {{0, 255, 255, 191}, {255, 191, 191, 127}});
  // A changed ramp takes effect when the tables are built again; the others stay.
  Gradients().ends[kActiveTitleGradient] = {{0, 0, 96}, {0, 0, 96}};
  BuildGradients();
  ExpectEntries(kActiveTitleGradient, {{0, 0, 0, 96}, {255, 0, 0, 96}});
  ExpectEntries(kInactiveTitleGradient, {{128, 98, 98, 98}});
}

class DrawGradientTest : public testing::Test {
 protected:
  void Use(int bits_per_pixel) {
    surface_ = std::make_unique<TestSurface>(bits_per_pixel, 520, 6);
    Text() = {};
  }
  std::unique_ptr<TestSurface> surface_;
};

// Across 512 columns each column advances half an entry: column k shows entry k / 2 rounded
// half to even, and the last one is held at 255.
TEST_F(DrawGradientTest, ColumnsWalkTheTableAcrossTheWidth) {
  Use(32);
  Gradients() = {};
  BuildGradient(0, 0, 0, 0, 255, 255, 255);  // entry i is about i
  const GradientTable& table = Gradients().tables[0];
  DrawGradient(4, 1, 515, 4, 0);
  struct Column {
    std::int32_t k;
    int index;
  };
  for (const Column c : {Column{0, 0}, Column{1, 0}, Column{3, 2}, Column{200, 100},
                         Column{510, 255}, Column{511, 255}}) {
    const GradientEntry& e = table[c.index];
    const gfx::Colour expected = gfx::PackColor(e.r, e.g, e.b);
    EXPECT_EQ(surface_->At(4 + c.k, 1), expected) << "column " << c.k;
    EXPECT_EQ(surface_->At(4 + c.k, 4), expected) << "column " << c.k;
  }
  EXPECT_EQ(surface_->At(3, 2), 0u);
  EXPECT_EQ(surface_->At(516, 2), 0u);
  EXPECT_EQ(surface_->At(10, 0), 0u);
  EXPECT_EQ(surface_->At(10, 5), 0u);
}

// At 8 bits the columns are dithered by their own x: a flat (80, 80, 80) packs as 0x52 on even
// columns and rounds up to 0x5B on odd ones.
TEST_F(DrawGradientTest, ColumnsAreDitheredByTheirX) {
  Use(8);
  BuildGradient(0, 80, 80, 80, 80, 80, 80);
  DrawGradient(10, 0, 13, 5, 0);
  EXPECT_EQ(surface_->At(10, 3), 0x52u);
  EXPECT_EQ(surface_->At(11, 3), 0x5Bu);
  EXPECT_EQ(surface_->At(12, 0), 0x52u);
  EXPECT_EQ(surface_->At(13, 5), 0x5Bu);
}

}  // namespace
}  // namespace gui

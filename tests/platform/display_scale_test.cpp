/*
 * Checks the pure functions that turn display settings into a whole scale factor and map window
 * pixels onto the smaller surface the program draws. XftDpi reads a density from X resource text,
 * and ScaleForDpi and ParseScale turn densities and typed text into factors from 1 to 8.
 * ChooseDisplayScale walks a ScaleSources record in a fixed order and lowers a factor that comes
 * from the desktop until the window fits the screen. SurfaceCoordinate and SurfaceLength then
 * divide window positions and sizes by that factor.
 */
#include "platform/display_scale.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

// Only a key of exactly Xft.dpi counts, and blanks are allowed around the key, the colon and the
// value. The value must fill the rest of the line and be a positive finite number, so a unit, an
// empty value, zero, a negative, inf or nan gives no density.
TEST(DisplayScaleTest, XftDpiIsReadFromItsOwnLineOnly) {
  const struct {
    const char* resources;
    std::optional<double> dpi;
  } kCases[] = {
      {"Xft.dpi:\t192\n", 192},
      {"Xcursor.size:\t48\nXft.antialias:\t1\nXft.dpi:\t144.5\nXft.hinting:\t1\n", 144.5},
      {"Xft.dpi: 288", 288},  // the last line need not end
      {"  Xft.dpi  :  120  \n", 120},
      {"", std::nullopt},
      {"Xft.dpix:\t192\n", std::nullopt},
      {"*dpi:\t192\nXft.dpi2:\t192\n", std::nullopt},
      {"Xft.dpi:\t\n", std::nullopt},
      {"Xft.dpi:\tlarge\n", std::nullopt},
      {"Xft.dpi:\t192 dpi\n", std::nullopt},
      {"Xft.dpi:\t0\n", std::nullopt},
      {"Xft.dpi:\t-96\n", std::nullopt},
      {"Xft.dpi:\tinf\n", std::nullopt},
      {"Xft.dpi:\tnan\n", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(XftDpi(c.resources), c.dpi) << c.resources;
}

// The density is divided by 96, rounded down and held to 1..8. For example, 191.9 gives 1.999 and
// so 1, 288 gives 3, 1 gives 0 and is raised to 1, and 9600 gives 100 and is cut to 8.
TEST(DisplayScaleTest, DensityIsRoundedDownToAWholeFactorWithinLimits) {
  const struct {
    double dpi;
    std::int32_t scale;
  } kCases[] = {{96, 1},  {72, 1},  {1, 1},   {191.9, 1}, {192, 2},
                {250, 2}, {288, 3}, {768, 8}, {9600, 8},  {1e300, 8}};
  for (const auto& c : kCases) EXPECT_EQ(ScaleForDpi(c.dpi), c.scale) << c.dpi;
}

// Only plain decimal digits are read, with no sign, blank or suffix. A value outside 1..8 gives
// nothing and is not clamped, and that includes one too large for an integer.
TEST(DisplayScaleTest, AScaleTheUserNamesIsAWholeNumberFromOneToTheMaximum) {
  EXPECT_EQ(ParseScale("1"), 1);
  EXPECT_EQ(ParseScale("8"), 8);
  for (const char* text : {"", "0", "9", "-1", "1.5", "2x", " 2", "+2", "two", "99999999999"}) {
    EXPECT_EQ(ParseScale(text), std::nullopt) << text;
  }
}

// Each source is set to a different factor, so the chosen one tells which source won.
TEST(DisplayScaleTest, TheFirstValidSourceDecides) {
  const ScaleSources all{.requested = 5,
                         .environment = "4",
                         .x_resources = "Xft.dpi:\t288\n",
                         .gdk_scale = "2",
                         .display_dpi = 500};
  // The order is request, environment value, Xft.dpi, GDK_SCALE, display density, then 1. An
  // invalid source falls through to the next one, but a valid Xft.dpi of 96 gives 1 and still
  // wins. GDK_SCALE is capped at 8, while an environment value of 9 is rejected.
  const struct {
    const char* name;
    ScaleSources sources;
    std::int32_t scale;
  } kCases[] = {
      {"the command line first", all, 5},
      {"then TAVREL_SCALE",
       {.environment = "4", .x_resources = "Xft.dpi: 288", .gdk_scale = "2"},
       4},
      {"a TAVREL_SCALE out of range is passed over",
       {.environment = "9", .x_resources = "Xft.dpi: 288", .gdk_scale = "2"},
       3},
      {"then Xft.dpi", {.x_resources = "Xft.dpi: 288", .gdk_scale = "2", .display_dpi = 500}, 3},
      {"an Xft.dpi of 96 decides even against GDK_SCALE",
       {.x_resources = "Xft.dpi: 96", .gdk_scale = "2"},
       1},
      {"a broken Xft.dpi is passed over", {.x_resources = "Xft.dpi: x", .gdk_scale = "2"}, 2},
      {"then GDK_SCALE", {.gdk_scale = "2", .display_dpi = 500}, 2},
      {"a GDK_SCALE above the maximum is capped", {.gdk_scale = "12"}, 8},
      {"a GDK_SCALE of 0 is passed over", {.gdk_scale = "0", .display_dpi = 200}, 2},
      {"then the display's density", {.display_dpi = 300}, 3},
      {"nothing known", {}, 1},
  };
  for (const auto& c : kCases) EXPECT_EQ(ChooseDisplayScale(c.sources), c.scale) << c.name;
}

// For a 640x480 window, Xft.dpi 384 gives factor 4, which needs 2560x1920. A screen 2559 wide or
// 1919 high drops it to 3. On 1920x1080, factor 3 needs 1440 rows, so 2 (1280x960) is taken.
TEST(DisplayScaleTest, TheDesktopsFactorIsLoweredUntilTheWindowFitsTheScreen) {
  const auto on_screen = [](ScaleSources s, std::int32_t width, std::int32_t height) {
    s.window_width = 640;
    s.window_height = 480;
    s.screen_width = width;
    s.screen_height = height;
    return ChooseDisplayScale(s);
  };
  const ScaleSources xft{.x_resources = "Xft.dpi: 384"};  // 4
  EXPECT_EQ(on_screen(xft, 3840, 2160), 4);
  EXPECT_EQ(on_screen(xft, 2559, 2160), 3);
  EXPECT_EQ(on_screen(xft, 3840, 1919), 3);
  EXPECT_EQ(on_screen(xft, 1920, 1080), 2);
  EXPECT_EQ(on_screen(xft, 1024, 768), 1);
  EXPECT_EQ(on_screen(xft, 320, 200), 1);  // never below 1
  EXPECT_EQ(on_screen({.gdk_scale = "3"}, 1920, 1080), 2);
  EXPECT_EQ(on_screen({.display_dpi = 300}, 1920, 1080), 2);
  // What the user names is kept, even when it does not fit.
  EXPECT_EQ(on_screen({.requested = 4}, 1024, 768), 4);
  EXPECT_EQ(on_screen({.environment = "3"}, 1024, 768), 3);
}

// Positions are divided rounding down, so negatives land in the block to their left: -1 at scale 2
// gives -1, -3 gives -2, and -7 at scale 3 gives -3. Lengths round up so a partial block still
// counts: 1281 at scale 2 gives 641.
TEST(DisplayScaleTest, WindowPositionsFallInTheirBlock) {
  const struct {
    std::int32_t window, scale, surface;
  } kCases[] = {{0, 1, 0},   {7, 1, 7},   {-3, 1, -3}, {0, 2, 0},      {1, 2, 0}, {2, 2, 1},
                {-1, 2, -1}, {-2, 2, -1}, {-3, 2, -2}, {1279, 2, 639}, {8, 3, 2}, {-7, 3, -3}};
  for (const auto& c : kCases) {
    EXPECT_EQ(SurfaceCoordinate(c.window, c.scale), c.surface) << c.window << " at " << c.scale;
  }
  EXPECT_EQ(SurfaceLength(1280, 2), 640);
  EXPECT_EQ(SurfaceLength(1281, 2), 641);
  EXPECT_EQ(SurfaceLength(1000, 3), 334);
  EXPECT_EQ(SurfaceLength(5, 1), 5);
}

}  // namespace
}  // namespace platform

/*
 * Picks a whole display scale from, in order: the user's request, TAVREL_SCALE, Xft.dpi in the X
 * resources, GDK_SCALE and the measured density. A factor named by the user is kept as named,
 * while one taken from the desktop is lowered until the scaled window fits the screen.
 */
#include "platform/display_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // A text of only spaces and tabs trims to empty.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A whole number written alone, at least 1; larger ones than an int holds are refused.
std::optional<std::int32_t> PositiveWholeNumber(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be the number: "2x" and " 2" are refused, and a value too large for an int
  // fails in from_chars and is refused too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

// GDK_SCALE counts as GTK reads it: a whole factor, however large, which is then capped.
std::optional<std::int32_t> GdkScale(std::string_view text) {
  const std::optional<std::int32_t> value = PositiveWholeNumber(text);
  if (!value) return std::nullopt;
  // Unlike ParseScale, a large value is capped rather than refused: "12" gives 8.
  return std::min(*value, kMaxDisplayScale);
}

// The largest scale not above `scale` at which the window fits the screen; 1 at the least.
std::int32_t FittingScale(std::int32_t scale, const ScaleSources& s) {
  if (s.window_width <= 0 || s.window_height <= 0 || s.screen_width <= 0 || s.screen_height <= 0) {
    // Any unknown size leaves the factor unchanged.
    return scale;
  }
  // Example: a 1920x1080 screen and an 800x600 window give min(2, 1) = 1, so a factor of 2 is
  // lowered to 1.
  const std::int32_t fits =
      std::min(s.screen_width / s.window_width, s.screen_height / s.window_height);
  return std::clamp(fits, 1, scale);
}

}  // namespace

std::optional<std::int32_t> ParseScale(std::string_view text) {
  const std::optional<std::int32_t> value = PositiveWholeNumber(text);
  if (!value || *value > kMaxDisplayScale) return std::nullopt;
  return value;
}

std::optional<double> XftDpi(std::string_view resources) {
  while (!resources.empty()) {
    // A last line without a newline runs to the end of the text.
    const std::size_t end = std::min(resources.find('\n'), resources.size());
    const std::string_view line = resources.substr(0, end);
    resources.remove_prefix(std::min(end + 1, resources.size()));
    const std::size_t colon = line.find(':');
    // The first Xft.dpi line decides: a bad value there gives nothing, and later lines are not
    // read.
    if (colon == std::string_view::npos || Trimmed(line.substr(0, colon)) != "Xft.dpi") continue;
    const std::string_view text = Trimmed(line.substr(colon + 1));
    double dpi = 0;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), dpi);
    if (text.empty() || error != std::errc() || stop != text.data() + text.size() || !(dpi > 0) ||
        !std::isfinite(dpi)) {
      return std::nullopt;
    }
    return dpi;
  }
  return std::nullopt;
}

std::int32_t ScaleForDpi(double dpi) {
  // Example: 144 dpi floors to 1 and 300 to 3; NaN fails the comparison below and gives 1.
  const double factor = std::floor(dpi / kUnscaledDpi);
  if (!(factor >= 1)) return 1;
  return factor >= kMaxDisplayScale ? kMaxDisplayScale : static_cast<std::int32_t>(factor);
}

std::int32_t ChooseDisplayScale(const ScaleSources& sources) {
  // The request has already been checked, so it is returned untouched and never fitted.
  if (sources.requested) return *sources.requested;
  if (const auto named = ParseScale(sources.environment)) return *named;
  if (const auto dpi = XftDpi(sources.x_resources)) {
    return FittingScale(ScaleForDpi(*dpi), sources);
  }
  if (const auto gdk = GdkScale(sources.gdk_scale)) return FittingScale(*gdk, sources);
  if (sources.display_dpi > 0) return FittingScale(ScaleForDpi(sources.display_dpi), sources);
  return 1;
}

}  // namespace platform

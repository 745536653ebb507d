#pragma once

// The product's configuration as setup leaves it: whatever lines it had, with setup's keys
// pointing the product at the installed folders.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace install {

inline constexpr char kConfiguration[] = "tavrel.ini";  // below the destination
// A configuration larger than this is no product's: it is not read as one.
inline constexpr std::size_t kConfigurationCap = 1 << 20;

using Settings = std::vector<std::pair<std::string, std::string>>;

// The folders setup's keys point the product at, and the font setting, in the order written.
Settings SetupSettings(const std::string& destination, bool read_font_names);

// The configuration text with the keys set; nothing when the table cannot hold it or them.
std::optional<std::string> ConfiguredText(std::string_view text, const Settings& keys);

}  // namespace install

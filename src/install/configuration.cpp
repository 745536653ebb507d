/*
 * Builds setup's keys for the chosen destination and writes them into a configuration text through
 * the INI table, giving either the whole result or nothing.
 */
#include "install/configuration.h"

#include "install/ini_table.h"

namespace install {

Settings SetupSettings(const std::string& destination, bool read_font_names) {
  const auto under = [&](const char* folder) { return destination + "/" + folder; };
  return {
      {"Brushes", under("Brushes")},         {"Gradients", under("Gradient")},
      {"Images", under("Images")},           {"Patterns", under("Patterns")},
      {"Plugins", under("Plugins")},         {"Skins", under("Skins")},
      {"BrowserDirectory", under("Images")}, {"ReadFontNames", read_font_names ? "TRUE" : "FALSE"}};
}

std::optional<std::string> ConfiguredText(std::string_view text, const Settings& keys) {
  std::optional<std::string> configured;
  IniTable table;
  if (IniLoadBytes(table, text)) {
    bool kept = true;
    // IniSet comes first in the expression, so every key is still tried after a failure; any
    // failure leaves configured empty.
    for (const auto& [key, value] : keys) kept = IniSet(table, key, value) && kept;
    if (kept) configured = IniText(table);
  }
  return configured;
}

}  // namespace install

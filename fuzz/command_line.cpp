// Command lines of any words. Oracle: parsing never fails to answer; a valid line is one mode with
// only the options that mode reads, and a wrong one gets a reason and the usage hint.
//
// Input: the arguments, separated by 0 bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> arguments;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  // Homes as a fixed table, so that an input means the same on every machine.
  const app::HomeOfUser home_of = [](std::string_view user) -> std::optional<std::string> {
    if (user.empty()) return "/home/fuzz";
    if (user == "root") return "/root";
    return std::nullopt;
  };
  const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments, home_of);
  const app::CommandLine& line = parsed.line;
  if (!parsed.error.empty()) {
    const std::string usage = app::UsageErrorText("tavrel-setup", parsed.error);
    fuzz::Check(usage.ends_with("for more information.\n"), "the usage hint closes the text");
    return 0;
  }
  if (line.mode == app::Mode::kHelp || line.mode == app::Mode::kVersion) return 0;
  if (line.mode != app::Mode::kUnattended) {
    fuzz::Check(!line.accept_licence && !line.force && !line.destination && line.desktop_icon &&
                    line.menu_items,
                "install options only with --unattended");
  } else {
    fuzz::Check(!line.destination || !line.destination->empty(), "no empty destination");
  }
  fuzz::Check(line.mode == app::Mode::kUninstall || !line.dry_run, "--dry-run only to uninstall");
  const bool takes_folder = line.mode == app::Mode::kVerify || line.mode == app::Mode::kUninstall;
  fuzz::Check(takes_folder != line.folder.empty(), "a folder exactly for --verify and --uninstall");
  return 0;
}

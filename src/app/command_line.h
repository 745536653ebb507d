#pragma once

// The command line: the windowed wizard when no option is given, or one of the modes that work
// without a window (an unattended install, checking or taking back an installation).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace app {

inline constexpr int kExitUsage = 64;  // a wrong command line, as the BSD tools count it

enum class Mode { kWindowed, kHelp, kVersion, kUnattended, kVerify, kUninstall };

struct CommandLine {
  Mode mode = Mode::kWindowed;
  bool accept_licence = false;
  bool force = false;
  bool desktop_icon = true;
  bool menu_items = true;
  bool dry_run = false;
  bool purge = false;                      // --uninstall removes changed settings files too
  bool yes = false;                        // --uninstall asks nothing in a terminal
  bool confirm = false;                    // --uninstall asks in a window, as a menu entry runs it
  std::optional<std::string> destination;  // --destination, as given
  std::optional<std::int32_t> scale;       // --scale: the window's scale instead of the desktop's
  bool accessible = false;  // --accessible: serve screen readers even if the desktop did not ask
  std::string folder;       // the folder --verify or --uninstall works on
};

struct ParsedCommandLine {
  CommandLine line;
  std::string error;  // empty when the line is valid
};

// The home folder of a user ("" for the one running the program), or nothing when there is none.
using HomeOfUser = std::function<std::optional<std::string>(std::string_view user)>;
// The host's answer: $HOME or the password database for the running user, the password
// database for another.
HomeOfUser HostHomeOfUser();

// The arguments after the program's name. A folder given after "=" (--destination=~/x) reaches
// the program with its "~" or "~user" as the shell left it there, so it is expanded here as the
// shell would at the start of a word; a folder given as an argument of its own was already.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                                   const HomeOfUser& home_of = HostHomeOfUser());

// What --help prints.
std::string HelpText(std::string_view program);
// What --version prints.
std::string VersionText();
// The two lines printed for a wrong command line: what is wrong, and where to look.
std::string UsageErrorText(std::string_view program, std::string_view error);

}  // namespace app

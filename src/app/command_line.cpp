/*
 * Parses the installer's arguments into a CommandLine with an error message, and builds the help,
 * version and usage-error texts. ParseCommandLine walks the arguments once; each option sets a
 * field or a mode. Options that take a value read it through ValueReader, which shares the loop's
 * index, so a value taken from the next argument is then skipped. The first error ends the walk;
 * after it, options that belong to another mode are rejected. An unknown option beginning with '-'
 * gets a suggestion from kOptions by edit distance. '~' in a value is expanded through a
 * caller-supplied HomeOfUser; HostHomeOfUser backs it with the environment and the password
 * database.
 */
#include "app/command_line.h"

#include <pwd.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/product_identity.h"
#include "platform/display_scale.h"
#include "platform/shell_folders.h"

namespace app {
namespace {

// Used both to recognise options and to make suggestions. "-h" and "--accept-license" are accepted
// by the parser but are missing here, so they are never suggested.
constexpr std::array<std::string_view, 16> kOptions = {
    "--help",   "--version",   "--unattended",      "--accept-licence",
    "--force",  "--no-menu",   "--no-desktop-icon", "--dry-run",
    "--purge",  "--yes",       "--confirm",         "--destination",
    "--verify", "--uninstall", "--scale",           "--accessible"};

// Edits (insert, delete, change a character) that turn a into b.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // Levenshtein distance kept in one row: after step i, row[j] is the distance from a's first i
  // characters to b's first j. `diagonal` holds the previous row's row[j-1]. Example: "--purje" to
  // "--purge" is one change, so the result is 1.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// The option a mistyped one was most likely meant to be: a few edits away, and nearer than the
// rest. Nothing when no option is near enough to be a fair guess.
std::string_view NearestOption(std::string_view typed) {
  std::string_view nearest;
  // Only distances 0 to 2 can win. Because the comparison is strict, a tie keeps the option listed
  // earlier in kOptions.
  std::size_t best = 3;  // more edits than this is another word, not a slip
  for (const std::string_view option : kOptions) {
    const std::size_t distance = EditDistance(typed, option);
    if (distance < best) {
      best = distance;
      nearest = option;
    }
  }
  return nearest;
}

// "~" or "~user" at the start, up to the first "/", becomes that user's home folder; a user
// without one leaves the text as it is, as the shell does.
std::string ExpandHome(std::string_view text, const HomeOfUser& home_of) {
  // Example: "~x/bin" finds the slash at 2, so the user is "x"; a home of "/h" gives "/h/bin".
  // With no slash, find returns npos, min turns it into the size, and "~" alone asks for the empty
  // user with nothing appended.
  if (!text.starts_with('~')) return std::string(text);
  const std::size_t slash = std::min(text.find('/'), text.size());
  const std::optional<std::string> home = home_of(text.substr(1, slash - 1));
  if (!home || home->empty()) return std::string(text);
  return *home + std::string(text.substr(slash));
}

// An option's value: "--name=value" or the next argument.
struct ValueReader {
  std::span<const std::string_view> arguments;
  // The parse's own index, so taking a value here advances the main loop. home_of is held by
  // reference and must outlive the reader.
  std::size_t& next;
  const HomeOfUser& home_of;

  std::optional<std::string> Take(std::string_view option, std::string_view inline_value,
                                  bool has_inline_value, std::string& error) {
    if (has_inline_value) {
      // An empty inline value sets the error but still returns a string; the loop stops on the
      // error.
      if (inline_value.empty()) error = "option '" + std::string(option) + "' needs a folder";
      return ExpandHome(inline_value, home_of);
    }
    if (next >= arguments.size() || arguments[next].empty()) {
      error = "option '" + std::string(option) + "' needs a folder";
      return std::nullopt;
    }
    // A value given as a separate argument is used as it is, with no '~' expansion. Any non-empty
    // next argument is taken, even one that begins with "--".
    return std::string(arguments[next++]);
  }

  std::optional<std::int32_t> TakeScale(std::string_view option, std::string_view inline_value,
                                        bool has_inline_value, std::string& error) {
    std::string_view text = inline_value;
    // The next argument is consumed even when it is not a number. With nothing left, the empty
    // text goes to ParseScale, which decides whether it fails.
    if (!has_inline_value && next < arguments.size()) text = arguments[next++];
    const std::optional<std::int32_t> scale = platform::ParseScale(text);
    if (!scale) {
      error = "option '" + std::string(option) + "' needs a whole number from 1 to " +
              std::to_string(platform::kMaxDisplayScale);
    }
    return scale;
  }
};

// kWindowed counts as "no mode chosen yet". Repeating the same mode passes, so a second --verify
// replaces the folder. "--verify=a --uninstall=b" fails at the second option.
bool SetMode(CommandLine& line, Mode mode, std::string_view option, std::string& error) {
  if (line.mode != Mode::kWindowed && line.mode != mode) {
    error = "option '" + std::string(option) + "' cannot be combined with another mode";
    return false;
  }
  line.mode = mode;
  return true;
}

// Chooses which mode option the "needs" message names for a misplaced option.
bool UninstallOnly(std::string_view option) {
  return option == "--dry-run" || option == "--purge" || option == "--yes" || option == "--confirm";
}

// Options that only an unattended install or an uninstall reads.
std::string_view MisplacedOption(const CommandLine& line, const CommandLine& defaults) {
  // Compares against the defaults for the two options that clear a flag, so only a change from the
  // default counts as use. The first match wins in this order. In uninstall mode, for example,
  // --force is reported before any uninstall-only option.
  if (line.mode != Mode::kUnattended) {
    if (line.accept_licence) return "--accept-licence";
    if (line.force) return "--force";
    if (line.destination) return "--destination";
    if (line.desktop_icon != defaults.desktop_icon) return "--no-desktop-icon";
    if (line.menu_items != defaults.menu_items) return "--no-menu";
  }
  if (line.mode != Mode::kUninstall) {
    if (line.dry_run) return "--dry-run";
    if (line.purge) return "--purge";
    if (line.yes) return "--yes";
    if (line.confirm) return "--confirm";
  }
  return {};
}

}  // namespace

// An empty user means the current user, whose home is taken from the environment. Other users come
// from the password database, and an unknown user or one without a home gives nullopt, which
// leaves the text as it is.
HomeOfUser HostHomeOfUser() {
  return [](std::string_view user) -> std::optional<std::string> {
    if (user.empty()) return platform::HomeFolder(platform::EnvironmentLookup());
    const std::string name(user);
    const passwd* entry = ::getpwnam(name.c_str());
    if (entry == nullptr || entry->pw_dir == nullptr) return std::nullopt;
    return std::string(entry->pw_dir);
  };
}

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments,
                                   const HomeOfUser& home_of) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  std::string& error = parsed.error;
  std::size_t next = 0;
  ValueReader values{arguments, next, home_of};
  // Stops at the first error, so later arguments are never checked.
  while (next < arguments.size() && error.empty()) {
    const std::string_view argument = arguments[next++];
    const std::size_t equals = argument.find('=');
    // Only "--" options split at '='; "-h=x" stays whole and is reported as unknown. The split is
    // at the first '=': "--destination=a=b" gives the value "a=b".
    const bool has_value = argument.starts_with("--") && equals != std::string_view::npos;
    const std::string_view option = has_value ? argument.substr(0, equals) : argument;
    const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view();
    const bool takes_value = option == "--destination" || option == "--verify" ||
                             option == "--uninstall" || option == "--scale";
    // The takes-no-value check applies only to known options. An unknown option with '=' goes to
    // the unknown-option branch with just its part before '='.
    const bool known = option == "-h" || option == "--accept-license" ||
                       std::find(kOptions.begin(), kOptions.end(), option) != kOptions.end();
    if (has_value && known && !takes_value) {
      error = "option '" + std::string(option) + "' takes no value";
    } else if (option == "--help" || option == "-h") {
      // A failed SetMode only writes the error; the loop then ends at its next check.
      SetMode(line, Mode::kHelp, option, error);
    } else if (option == "--version") {
      SetMode(line, Mode::kVersion, option, error);
    } else if (option == "--unattended") {
      SetMode(line, Mode::kUnattended, option, error);
    } else if (option == "--accept-licence" || option == "--accept-license") {
      line.accept_licence = true;
    } else if (option == "--force") {
      line.force = true;
    } else if (option == "--no-desktop-icon") {
      line.desktop_icon = false;
    } else if (option == "--no-menu") {
      line.menu_items = false;
    } else if (option == "--dry-run") {
      line.dry_run = true;
    } else if (option == "--purge") {
      line.purge = true;
    } else if (option == "--yes") {
      line.yes = true;
    } else if (option == "--confirm") {
      line.confirm = true;
    } else if (option == "--destination") {
      line.destination = values.Take(option, value, has_value, error);
    } else if (option == "--accessible") {
      line.accessible = true;
    } else if (option == "--scale") {
      line.scale = values.TakeScale(option, value, has_value, error);
    } else if (option == "--verify" || option == "--uninstall") {
      // The folder is read only when the mode is accepted. A missing value leaves "" together with
      // an error.
      if (SetMode(line, option == "--verify" ? Mode::kVerify : Mode::kUninstall, option, error)) {
        line.folder = values.Take(option, value, has_value, error).value_or("");
      }
    } else if (option.starts_with("-")) {
      error = "unknown option '" + std::string(option) + "'";
      if (const std::string_view nearest = NearestOption(option); !nearest.empty()) {
        error += "; did you mean '" + std::string(nearest) + "'?";
      }
    } else {
      error = "unexpected argument '" + std::string(argument) + "'";
    }
  }
  // Skipped for help and version, so "--help --force" still shows the help. Example: "--purge"
  // without --uninstall gives "option '--purge' needs --uninstall", and "--force" in a windowed
  // run gives "... needs --unattended".
  if (error.empty() && line.mode != Mode::kHelp && line.mode != Mode::kVersion) {
    if (const std::string_view misplaced = MisplacedOption(line, CommandLine{});
        !misplaced.empty()) {
      error = "option '" + std::string(misplaced) + "' needs " +
              (UninstallOnly(misplaced) ? "--uninstall" : "--unattended");
    }
  }
  return parsed;
}

// Only text: the exit statuses it describes are set elsewhere.
std::string HelpText(std::string_view program) {
  const std::string name(program);
  return "Usage: " + name + " [OPTION]...\n" + "Installs " + kProductName + " " + kProductVersion +
         " from setup.dat in the current folder.\n"
         "Without options the setup wizard opens in a window.\n"
         "\n"
         "      --unattended        install without a window, printing each step\n"
         "      --accept-licence    accept the licence in LICENSE.TXT (an unattended install\n"
         "                          needs it)\n"
         "      --destination=DIR   install into DIR (default: ~/Velmora/Tavrel)\n"
         "      --no-desktop-icon   do not put an icon on the desktop\n"
         "      --no-menu           do not add the items to the applications menu\n"
         "      --force             go on when setup.dat seems damaged or no earlier\n"
         "                          installation is found\n"
         "      --verify=DIR        check the installation in DIR against its install record\n"
         "      --uninstall=DIR     remove what setup installed in DIR, keeping anything\n"
         "                          changed or added since\n"
         "      --dry-run           with --uninstall: only show what would be removed\n"
         "      --purge             with --uninstall: remove changed settings files too\n"
         "      --yes               with --uninstall: do not ask before removing\n"
         "      --confirm           with --uninstall: ask and show the progress in a window\n"
         "      --scale=N           show each pixel of the window as N x N (1 to 8; default:\n"
         "                          the desktop's scale)\n"
         "      --accessible        let screen readers read and work the window even when\n"
         "                          the desktop has not turned assistive technology on\n"
         "  -h, --help              show this help and end\n"
         "      --version           show the version and end\n"
         "\n"
         "Exit status: 0 done; 1 a fatal error (its reason is printed); 2 interrupted by the\n"
         "user; 4 --verify found differences; 64 a wrong command line, or an unattended\n"
         "install without --accept-licence.\n";
}

std::string VersionText() {
  return std::string("tavrel-setup ") + kProductVersion + "\n";
}

// Example: program "setup" with error "x" gives "setup: x", then a line telling the user to try
// "setup --help".
std::string UsageErrorText(std::string_view program, std::string_view error) {
  const std::string name(program);
  return name + ": " + std::string(error) + "\nTry '" + name + " --help' for more information.\n";
}

}  // namespace app

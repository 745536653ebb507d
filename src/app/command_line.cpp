#include "app/command_line.h"

#include "app/product_identity.h"

namespace app {
namespace {

// An option's value: "--name=value" or the next argument.
struct ValueReader {
  std::span<const std::string_view> arguments;
  std::size_t& next;

  std::optional<std::string> Take(std::string_view option, std::string_view inline_value,
                                  bool has_inline_value, std::string& error) {
    if (has_inline_value) {
      if (inline_value.empty()) error = "option '" + std::string(option) + "' needs a folder";
      return std::string(inline_value);
    }
    if (next >= arguments.size() || arguments[next].empty()) {
      error = "option '" + std::string(option) + "' needs a folder";
      return std::nullopt;
    }
    return std::string(arguments[next++]);
  }
};

bool SetMode(CommandLine& line, Mode mode, std::string_view option, std::string& error) {
  if (line.mode != Mode::kWindowed && line.mode != mode) {
    error = "option '" + std::string(option) + "' cannot be combined with another mode";
    return false;
  }
  line.mode = mode;
  return true;
}

// Options that only an unattended install reads.
std::string_view MisplacedOption(const CommandLine& line, const CommandLine& defaults) {
  if (line.mode != Mode::kUnattended) {
    if (line.accept_licence) return "--accept-licence";
    if (line.force) return "--force";
    if (line.destination) return "--destination";
    if (line.desktop_icon != defaults.desktop_icon) return "--no-desktop-icon";
    if (line.menu_items != defaults.menu_items) return "--no-menu";
  }
  if (line.mode != Mode::kUninstall && line.dry_run) return "--dry-run";
  return {};
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  ParsedCommandLine parsed;
  CommandLine& line = parsed.line;
  std::string& error = parsed.error;
  std::size_t next = 0;
  ValueReader values{arguments, next};
  while (next < arguments.size() && error.empty()) {
    const std::string_view argument = arguments[next++];
    const std::size_t equals = argument.find('=');
    const bool has_value = argument.starts_with("--") && equals != std::string_view::npos;
    const std::string_view option = has_value ? argument.substr(0, equals) : argument;
    const std::string_view value = has_value ? argument.substr(equals + 1) : std::string_view();
    const bool takes_value =
        option == "--destination" || option == "--verify" || option == "--uninstall";
    if (has_value && !takes_value) {
      error = "option '" + std::string(option) + "' takes no value";
    } else if (option == "--help" || option == "-h") {
      SetMode(line, Mode::kHelp, option, error);
    } else if (option == "--version") {
      SetMode(line, Mode::kVersion, option, error);
    } else if (option == "--unattended") {
      SetMode(line, Mode::kUnattended, option, error);
    } else if (option == "--accept-licence") {
      line.accept_licence = true;
    } else if (option == "--force") {
      line.force = true;
    } else if (option == "--no-desktop-icon") {
      line.desktop_icon = false;
    } else if (option == "--no-menu") {
      line.menu_items = false;
    } else if (option == "--dry-run") {
      line.dry_run = true;
    } else if (option == "--destination") {
      line.destination = values.Take(option, value, has_value, error);
    } else if (option == "--verify" || option == "--uninstall") {
      if (SetMode(line, option == "--verify" ? Mode::kVerify : Mode::kUninstall, option, error)) {
        line.folder = values.Take(option, value, has_value, error).value_or("");
      }
    } else if (option.starts_with("-")) {
      error = "unknown option '" + std::string(option) + "'";
    } else {
      error = "unexpected argument '" + std::string(argument) + "'";
    }
  }
  if (error.empty() && line.mode != Mode::kHelp && line.mode != Mode::kVersion) {
    if (const std::string_view misplaced = MisplacedOption(line, CommandLine{});
        !misplaced.empty()) {
      error = "option '" + std::string(misplaced) + "' needs " +
              (misplaced == "--dry-run" ? "--uninstall" : "--unattended");
    }
  }
  return parsed;
}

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

std::string UsageErrorText(std::string_view program, std::string_view error) {
  const std::string name(program);
  return name + ": " + std::string(error) + "\nTry '" + name + " --help' for more information.\n";
}

}  // namespace app

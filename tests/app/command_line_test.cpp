/*
 * Runs ParseCommandLine through a wrapper that supplies a fixed table of home folders, then checks
 * the parsed line it returns. Valid lines must give an empty error together with the expected
 * mode, flags, folder, destination and scale. "~" is expanded only when it follows '='. Wrong
 * lines must each give one exact message naming the offending option, with a suggestion for near
 * misses. The usage, version and help texts shown to the user are checked last.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

// Two users with homes; any other has none.
std::optional<std::string> TestHomes(std::string_view user) {
  // The empty user name stands for a bare "~", so it maps to the current user's home; "bob" has
  // his own home, and every other name gets nullopt, which leaves that "~name" unexpanded.
  if (user.empty()) return "/home/ann";
  if (user == "bob") return "/srv/bob";
  return std::nullopt;
}

// Every test goes through this wrapper, so no result depends on the real environment or password
// database.
ParsedCommandLine Parse(std::vector<std::string_view> arguments) {
  return ParseCommandLine(arguments, TestHomes);
}

TEST(CommandLineTest, ValidLines) {
  {
    // An empty argument list is valid and chooses the windowed mode.
    const ParsedCommandLine p = Parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.line.mode, Mode::kWindowed);
  }
  {
    const ParsedCommandLine p =
        Parse({"--unattended", "--accept-licence", "--destination", "/opt/My Tavrel", "--force",
               "--no-desktop-icon", "--no-menu"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.line.mode, Mode::kUnattended);
    EXPECT_TRUE(p.line.accept_licence);
    EXPECT_TRUE(p.line.force);
    EXPECT_FALSE(p.line.desktop_icon);
    EXPECT_FALSE(p.line.menu_items);
    EXPECT_EQ(p.line.destination, "/opt/My Tavrel");
  }
  {
    // The value may follow '=' and may itself hold '=' or start with '-'.
    const ParsedCommandLine p = Parse({"--destination=a=b", "--unattended"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.line.destination, "a=b");
    // A separate argument after --destination is taken as its value even when it starts with '-',
    // so "-x" is not reported as an unknown option.
    EXPECT_EQ(Parse({"--unattended", "--destination", "-x"}).line.destination, "-x");
  }
  {
    const ParsedCommandLine p = Parse({"--uninstall", "dir", "--dry-run"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.line.mode, Mode::kUninstall);
    EXPECT_EQ(p.line.folder, "dir");
    EXPECT_TRUE(p.line.dry_run);
  }
  {
    const ParsedCommandLine p = Parse({"--uninstall=dir", "--purge", "--yes", "--confirm"});
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.line.purge && p.line.yes && p.line.confirm);
  }
  // Without --scale the value stays nullopt, which tells "not given" apart from every number from
  // 1 to 8.
  EXPECT_EQ(Parse({}).line.scale, std::nullopt);
  EXPECT_EQ(Parse({"--scale", "2"}).line.scale, 2);
  EXPECT_EQ(Parse({"--scale=8"}).line.scale, 8);
  // --scale is accepted together with a mode such as --uninstall.
  EXPECT_EQ(Parse({"--uninstall=dir", "--confirm", "--scale=3"}).line.scale, 3);
  // The spelling "--accept-license" sets the same flag as "--accept-licence".
  EXPECT_TRUE(Parse({"--unattended", "--accept-license"}).line.accept_licence);
  EXPECT_EQ(Parse({"--verify=/x"}).line.folder, "/x");
  EXPECT_EQ(Parse({"--verify=/x"}).line.mode, Mode::kVerify);
  EXPECT_EQ(Parse({"-h"}).line.mode, Mode::kHelp);
  EXPECT_EQ(Parse({"--version"}).line.mode, Mode::kVersion);
  // --help wins over whatever else is asked for, so it can always be reached.
  EXPECT_EQ(Parse({"--help", "--force"}).error, "");
}

// After "=" the shell leaves "~" alone, so the program expands it as the shell would have; a
// folder given as an argument of its own is taken as it came (the shell expanded it, or the user
// quoted it to keep it).
TEST(CommandLineTest, AHomeAfterEqualsIsExpanded) {
  // Each case holds an argument list and the folder it must produce; "~nobody" has no home and "~"
  // inside a path is not at its start, so both stay literal.
  const struct {
    std::vector<std::string_view> arguments;
    const char* folder;
  } kCases[] = {
      {{"--verify=~/Apps/Tavrel"}, "/home/ann/Apps/Tavrel"},
      {{"--verify=~"}, "/home/ann"},
      {{"--verify=~bob/T"}, "/srv/bob/T"},
      {{"--verify=~bob"}, "/srv/bob"},
      {{"--verify=~nobody/T"}, "~nobody/T"},
      {{"--verify=a/~/b"}, "a/~/b"},
      {{"--verify", "~/T"}, "~/T"},
  };
  // The message names the last argument, the one that holds the folder.
  for (const auto& c : kCases) {
    EXPECT_EQ(Parse(c.arguments).line.folder, c.folder) << c.arguments.back();
  }
  // Expansion after '=' applies to --destination as it does to --verify.
  EXPECT_EQ(Parse({"--unattended", "--destination=~/Apps/Tavrel"}).line.destination,
            "/home/ann/Apps/Tavrel");
}

TEST(CommandLineTest, WrongLinesNameWhatIsWrong) {
  // Near misses, including a difference only in case ("--Version") or a shortened name ("--scal"),
  // get a suggestion; "--bogus" and "-x" get none. A value that is missing, empty, out of range,
  // not whole or another option gives one shared --scale message.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } kCases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--unatended"}, "unknown option '--unatended'; did you mean '--unattended'?"},
      {{"--destinaton=/x"}, "unknown option '--destinaton'; did you mean '--destination'?"},
      {{"--Version"}, "unknown option '--Version'; did you mean '--version'?"},
      {{"-x"}, "unknown option '-x'"},
      {{"somewhere"}, "unexpected argument 'somewhere'"},
      {{"--unattended", "--destination"}, "option '--destination' needs a folder"},
      {{"--unattended", "--destination="}, "option '--destination' needs a folder"},
      {{"--verify"}, "option '--verify' needs a folder"},
      {{"--unattended=yes"}, "option '--unattended' takes no value"},
      {{"--verify", "a", "--uninstall", "b"},
       "option '--uninstall' cannot be combined with another mode"},
      {{"--unattended", "--version"}, "option '--version' cannot be combined with another mode"},
      {{"--accept-licence"}, "option '--accept-licence' needs --unattended"},
      {{"--destination", "/x"}, "option '--destination' needs --unattended"},
      {{"--verify", "d", "--no-menu"}, "option '--no-menu' needs --unattended"},
      {{"--unattended", "--accept-licence", "--dry-run"}, "option '--dry-run' needs --uninstall"},
      {{"--verify", "d", "--purge"}, "option '--purge' needs --uninstall"},
      {{"--yes"}, "option '--yes' needs --uninstall"},
      {{"--unattended", "--confirm"}, "option '--confirm' needs --uninstall"},
      {{"--scale"}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scale="}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scale", "0"}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scale=9"}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scale=1.5"}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scale", "--force"}, "option '--scale' needs a whole number from 1 to 8"},
      {{"--scal=2"}, "unknown option '--scal'; did you mean '--scale'?"},
  };
  // Each failure is labelled with the first argument of its case.
  for (const auto& c : kCases) {
    EXPECT_EQ(Parse(c.arguments).error, c.error) << c.arguments.front();
  }
}

TEST(CommandLineTest, TextsForTheUser) {
  // The usage error puts the program name before the message and ends with a hint to run --help.
  EXPECT_EQ(UsageErrorText("tavrel-setup", "unknown option '--x'"),
            "tavrel-setup: unknown option '--x'\nTry 'tavrel-setup --help' for more "
            "information.\n");
  EXPECT_EQ(VersionText(), "tavrel-setup 0.99.5\n");
  const std::string help = HelpText("tavrel-setup");
  for (const char* option :
       {"--unattended", "--accept-licence", "--destination", "--no-desktop-icon", "--no-menu",
        "--force", "--verify", "--uninstall", "--dry-run", "--purge", "--yes", "--confirm",
        "--scale", "--help", "--version"}) {
    // Only the presence of each option in the help text is checked, not its order or wording.
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace app

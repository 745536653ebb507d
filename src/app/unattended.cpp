#include "app/unattended.h"

#include <limits.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "app/installation.h"
#include "app/licence_file.h"
#include "app/package.h"
#include "app/product_identity.h"
#include "app/program_end.h"
#include "app/progress_line.h"
#include "app/setup_files.h"
#include "app/terminal_size.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "install/manifest.h"
#include "install/package_file.h"
#include "platform/latin1.h"

namespace app {
namespace {

std::string CurrentFolder() {
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) != nullptr ? folder : ".";
}

std::string Absolute(const std::string& path) {
  return path.starts_with('/') ? path : CurrentFolder() + "/" + path;
}

// A message box's text on one line: its ';' line breaks become spaces.
std::string OneLine(const base::Str255& text) {
  std::string line = platform::HostPath(text.view());
  for (char& c : line) {
    if (c == ';') c = ' ';
  }
  return line;
}

// The progress page's story on a terminal or in a log: each step's line as its mark appears,
// then the files with the percentage done.
class ConsoleProgress {
 public:
  explicit ConsoleProgress(bool terminal) : terminal_(terminal) {
    if (!terminal_) return;
    resizes_.emplace();
    columns_ = TerminalColumns();
  }

  // False when the output could not be written.
  bool Update() {
    const WizardState& w = Wizard();
    while (steps_shown_ < w.ProgressLine &&
           steps_shown_ < static_cast<int>(kProgressStepNames.size())) {
      EndBar();
      std::printf("%s%s\n", std::string(kProgressStepNames[steps_shown_]).c_str(),
                  SkippedNote(steps_shown_));
      ++steps_shown_;
    }
    if (w.CurrentFileText.empty()) return Written();
    const int percent = Percent(w);
    const std::string file = platform::HostPath(w.CurrentFileText.view());
    if (!terminal_) {
      std::printf("%3d%% %s\n", percent, file.c_str());
    } else {
      ShowBar(percent, file);
    }
    return Written();
  }

  void Note(const std::string& line) {
    EndBar();
    std::printf("%s\n", line.c_str());
  }

  void Finish() {
    const int percent = Percent(Wizard());
    // The steps after the last file move the figure on: the bar is seen full before the end.
    if (terminal_) ShowBar(percent, "");
    EndBar();
    std::printf("%3d%% done.\n", percent);
  }

  // Whether everything printed so far reached its destination.
  static bool Written() { return std::fflush(stdout) == 0 && !std::ferror(stdout); }

 private:
  static int Percent(const WizardState& w) {
    if (w.ProgressTotal == 0) return 0;
    return static_cast<int>(std::nearbyint(w.ProgressDone * 100.0 / w.ProgressTotal));
  }

  static const char* SkippedNote(int step) {
    const WizardState& w = Wizard();
    if (step == 3 && !w.CreateDesktopIcon) return " skipped";
    if (step == 4 && !w.AddToStartMenu) return " skipped";
    return "";
  }

  // Redrawn over itself, so it must never wrap: laid out for the terminal's present width.
  void ShowBar(int percent, const std::string& file) {
    if (resizes_->Changed()) columns_ = TerminalColumns();
    std::printf("\r%s\x1b[K", ProgressBarLine(percent, file, columns_).c_str());
    bar_open_ = true;
  }

  void EndBar() {
    if (!bar_open_) return;
    std::printf("\n");
    bar_open_ = false;
  }

  bool terminal_;
  std::optional<TerminalSizeWatch> resizes_;  // on a terminal only
  int columns_ = 0;
  int steps_shown_ = 0;
  bool bar_open_ = false;
};

// A question the wizard would ask: printed with the answer the command line gives.
bool Answer(const base::Str255& question, bool yes, const char* why) {
  std::printf("%s %s%s\n", OneLine(question).c_str(), yes ? "yes" : "no", why);
  std::fflush(stdout);
  return yes;
}

bool AnswerByForce(const base::Str255& question, bool force) {
  return Answer(question, force, force ? " (--force)" : " (give --force to go on)");
}

}  // namespace

int RunUnattended(const CommandLine& line) {
  if (!line.accept_licence) {
    std::fprintf(stderr,
                 "The licence is in %s.\nRead it, then run again with --accept-licence to accept "
                 "it and install. Nothing was installed.\n",
                 Absolute(SetupFilesInUse().licence).c_str());
    return kExitUsage;
  }
  // The host's bytes as given: a name in no character set reaches the file system unchanged.
  const std::string destination =
      line.destination ? *line.destination : platform::HostPath(DefaultDestination().view());

  ProgramEnd().console = true;
  InstallExitReport();
  const SetupFiles& files = SetupFilesInUse();
  // Accepted on the command line, the licence must still be one that could have been read.
  if (const std::string problem = LicenceProblem(Absolute(files.licence)); !problem.empty()) {
    FatalError(base::Str255(platform::PathText(problem)));
  }
  if (const std::string problem = PackageProblem(files, ProgramFolder()); !problem.empty()) {
    FatalError(base::Str255(platform::PathText(problem)));
  }
  if (!install::PackageSizeMatches(files.package, install::BuiltinManifest()) &&
      !AnswerByForce(kPackageCorruptedQuestion, line.force)) {
    FatalError(kPackageCorrupted);
  }

  WizardState& w = Wizard();
  w.CreateDesktopIcon = line.desktop_icon;
  w.AddToStartMenu = line.menu_items;
  std::printf("Installing %s %s into %s\n", kProductName, kProductVersion, destination.c_str());
  ConsoleProgress progress(::isatty(STDOUT_FILENO) == 1);
  const install::InstallResult result =
      RunInstallation(destination, {.progress = [&] { return progress.Update(); },
                                    .ask =
                                        [&](install::Question question, const base::Str255& text) {
                                          // Short of space, the run stops: a half-written tree
                                          // helps nobody.
                                          if (question == install::Question::kShortOfSpace)
                                            return Answer(text, false, "");
                                          return AnswerByForce(text, line.force);
                                        },
                                    .note = [&](const std::string& note) { progress.Note(note); }});
  if (!result.changed) {
    std::printf("Nothing changed: %s %s in %s is already as this package has it.\n", kProductName,
                kProductVersion, result.destination.c_str());
  } else {
    progress.Finish();
    std::printf("%s %s is installed in %s\n", kProductName, kProductVersion,
                result.destination.c_str());
  }
  if (!ConsoleProgress::Written()) {
    std::fputs("Fatal: Error writing to standard output.\n", stderr);
    return kExitFatal;
  }
  return kExitNormal;
}

}  // namespace app

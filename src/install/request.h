#pragma once

// An installation's values in and out: what to install where (InstallRequest), how it shows
// itself while it works (InstallProgress), and how it ended (InstallResult). The wizard and the
// command line each fill a request and turn the result into their own words.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "install/manifest.h"

namespace install {

struct InstallRequest {
  std::string destination;     // as given: the host's bytes, relative to working_folder or not
  std::string working_folder;  // absolute
  std::string package;         // the package's path
  Manifest manifest;
  std::string version;  // the product's, for the record and the program's shortcut
  bool desktop_icon = true;
  bool menu_items = true;
  bool read_font_names = true;  // the configuration's ReadFontNames
  bool update_only = false;     // ask before installing where no earlier program is found
  std::string desktop_folder;   // absolute host paths; empty where there is none
  std::string programs_folder;
  // The setup program, kept in the destination to take the installation back (with a menu
  // entry that runs it); empty for none.
  std::string uninstaller{};
  // The product's icon as the bytes of a PNG file, kept in the destination for the shortcuts to
  // show; empty for none.
  std::string icon{};
};

// The steps, as the progress page lists them beside their marks.
inline constexpr int kStepFolders = 1, kStepFiles = 2, kStepConfiguration = 3, kStepDesktopIcon = 4,
                     kStepMenu = 5, kStepRegistration = 6, kStepFinishing = 7;

// The steps a run counts: one for the folders, one for each of the manifest's files, then one
// for each closing step (the configuration to the finishing).
inline int ProgressTotal(const Manifest& manifest) {
  return 1 + manifest.count() + (kStepFinishing - kStepFiles);
}

struct ProgressReport {
  int done = 0;      // of ProgressTotal(manifest)
  int line = 1;      // steps marked, 1..7
  std::string file;  // the file being written (host path), empty between files
};

// The questions an installation may ask before it writes anything.
enum class Question { kNoPreviousInstallation, kShortOfSpace };

struct InstallProgress {
  // Something has advanced. False stops the run (where the progress cannot be shown, say).
  std::function<bool(const ProgressReport&)> report;
  // The text is the question in the message box's words (';' breaks its lines).
  std::function<bool(Question, const std::string& text)> ask;
  // Something the user should hear of that is no failure: a file kept, a shortcut left out.
  std::function<void(const std::string& line)> note;
  // How long the last step stays on show before it is marked done.
  std::int32_t finishing_ms = 0;
};

enum class InstallFailure {
  kNone,
  kDestination,         // refused before anything was written; detail says why
  kBusy,                // another setup works in the destination
  kInterruptedEarlier,  // a journal left by an interrupted run could not be dealt with
  kNoPreviousInstallation,
  kShortOfSpace,  // detail holds the words
  kOpenPackage,
  kCreateTarget,  // path: the file
  kCopyData,      // path: the file whose bytes could not be read or written
  kDamagedData,   // path: the file whose bytes are not the package's
  kEditConfiguration,
  kSaveConfiguration,
  kSaveRecord,
  kCommit,       // the run stopped while putting files in place; the next run finishes it
  kInterrupted,  // a signal stopped the run
  kStopped,      // the progress could not be shown
};

struct InstallResult {
  InstallFailure failure = InstallFailure::kNone;
  std::string path;         // what the failure concerns
  int error = 0;            // the operating system's reason (errno), where there is one
  std::string detail;       // words for kDestination, kBusy, kInterruptedEarlier, kShortOfSpace
  std::string destination;  // where the installation went (resolved)
  bool changed = true;      // false: everything was already as the package has it
};

}  // namespace install

#pragma once

// What an installation will do, worked out before it does any of it, from the manifest, the
// destination, the earlier installation's record and what lies on the disk (all given as data,
// so every decision can be checked without a disk). The rules are those of careful package
// managers:
//
// - a file setup wrote earlier and nobody changed is replaced by the package's version; one that
//   already holds the package's bytes is left alone (a second run of the same version changes
//   nothing at all);
// - a file setup wrote earlier that the user changed (or replaced by a link, a folder...) is
//   kept, and the package's version is written beside it as NAME.new;
// - anything at a product path that setup never recorded is the user's: it is moved aside to
//   NAME.user-backup (the link itself, never what it points to) before the product's file takes
//   the name;
// - the configuration keeps every line of the installed one and gets only setup's keys set,
//   and is recorded as the product's settings;
// - a shortcut the user changed is left as it is.
//
// Every path a plan names lies in the destination, in one of the shortcut folders or on the way
// to them; nothing is taken from the earlier record but facts about those paths.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "install/host_files.h"
#include "install/install_record.h"
#include "install/manifest.h"

namespace install {

// A file whose bytes setup makes itself rather than taking them from the package.
struct MadeFile {
  std::string path;  // absolute
  std::string bytes;
};

struct PlanInputs {
  std::string destination;  // absolute, normal, links resolved
  Manifest manifest;
  std::optional<InstallRecord> earlier;  // the record found in the destination
  // Folders below the destination the product needs, relative, outermost first.
  std::vector<std::string> product_folders;
  // The configuration's relative path, and its text made from the package's copy and from the
  // installed one (when that could be read), each with setup's keys set.
  std::string configuration;
  std::string configuration_from_package;
  std::optional<std::string> configuration_from_installed;
  // The shortcuts wanted, and the folders they go into (absolute, outermost first; the ones
  // that are missing are made).
  std::vector<MadeFile> shortcuts;
  std::vector<std::string> shortcut_folders;
  std::vector<std::pair<std::string, std::string>> settings;
  std::optional<MadeFile> icon;         // the product's icon, after the product's files
  std::optional<MadeFile> uninstaller;  // setup's own copy, runnable, after the icon
  std::string version;
  // What lies at an absolute path.
  std::function<Found(const std::string& path)> look;
};

enum class Action {
  kKeep,         // already holds the bytes setup would write
  kWrite,        // written at path
  kWriteBeside,  // the user's version stays at path; setup's goes to written
  kLeave,        // the user's version stays; nothing is written (for a file: no name was
                 // free beside it)
};

struct PlannedFile {
  int entry = 0;                     // the manifest entry; 0 for a made file
  std::optional<std::string> bytes;  // a made file's bytes
  std::uint64_t size = 0;            // of the bytes to write
  base::Sha256Digest digest{};       // of the bytes to write
  std::string path;                  // where setup's file lives
  Action action = Action::kWrite;
  std::string written;    // where the bytes go: path, or NAME.new beside it
  std::string set_aside;  // the user's thing at path moves here first; empty if none
  bool executable = false;
};

struct Plan {
  std::string destination;
  // Folders to make, outermost first, and things in the way of a folder moved aside first.
  std::vector<std::string> folders;
  std::vector<std::pair<std::string, std::string>> folders_set_aside;
  // Manifest order, the configuration among them; the uninstaller last.
  std::vector<PlannedFile> files;
  std::vector<PlannedFile> shortcuts;
  InstallRecord record;  // what the record will say once done (the date left to the writer)
  bool record_changes = true;

  // Whether carrying the plan out changes anything on the disk.
  bool Changes() const;
};

Plan MakePlan(const PlanInputs& inputs);

// The record's name for a user's thing moved aside, and for the package's version of a file the
// user changed.
inline constexpr std::string_view kUserBackupSuffix = ".user-backup";
inline constexpr std::string_view kNewVersionSuffix = ".new";

}  // namespace install

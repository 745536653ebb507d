#pragma once

// --uninstall DIR [--dry-run]: the installation in DIR taken back exactly as its install record
// lists it, and no further.
//
// Files and shortcuts are removed only while their size and content are still what setup
// wrote; then the folders setup created, innermost first, each only once empty. Whatever the
// user changed or added is kept and named. When everything setup made is gone, the record goes
// too, and the destination folder with it if setup created it and nothing else is left in it.
// When something of setup's is kept, the record is rewritten to list only what remains (the
// kept files and shortcuts with the digests setup wrote, and the folders still standing; the
// settings are dropped), so it never claims what is gone, and a later uninstall, after the user
// has dealt with what was kept, finishes the work.
//
// Paths inside DIR are removed only when they lie in DIR once symbolic links are followed too;
// outside DIR the record can only name desktop entries and the folders above them (see
// install_record.h), and an entry goes only when it is one of this installation's: it lies on
// the user's desktop or in the product's menu folder, and it opens something inside DIR. With
// dry_run the same lines are printed ("would remove ...") and nothing is changed.

#include <cstdio>
#include <string>

#include "platform/shell_folders.h"

namespace install {

struct UninstallOptions {
  bool dry_run = false;
  bool purge = false;  // settings files the user changed go too
  // Where this installation's shortcuts may lie: the desktop, and the menu folder
  // "Velmora/Tavrel" in the applications folder, as named or with their links followed. Empty
  // ones hold none.
  platform::ShellFolders shell_folders;
};

// Status 0 when done (kept items are named, and are no failure), 1 when DIR has no install
// record or it cannot be read (nothing is touched), or when something could not be removed
// (it is kept, and counted so).
int Uninstall(const std::string& folder, const UninstallOptions& options, std::FILE* out);

// The options with the user's own desktop and applications folders.
UninstallOptions UserUninstallOptions(bool dry_run, bool purge);

}  // namespace install

#pragma once

// What lies now at each file and shortcut an install record lists, looked at once before
// uninstalling is planned: the only reading of their content (digests, desktop entries), so a
// plan made again after a refusal decides from the same facts.

#include <map>
#include <set>
#include <string>

#include "install/install_record.h"

namespace install {

enum class Finding {
  kGone,
  kThroughLink,  // lies in the destination by name, elsewhere once links are followed
  kNotOurs,      // a desktop entry that is not one of this installation's
  kChanged,
  kUnchanged,
};

// By path, for every file and shortcut of the record.
using Findings = std::map<std::string, Finding>;

// shortcut_folders: where this installation's shortcuts may lie (normal paths). A shortcut is
// this installation's only there, and while it opens something inside the destination.
Findings LookAtRecorded(const InstallRecord& record, const std::set<std::string>& shortcut_folders);

}  // namespace install

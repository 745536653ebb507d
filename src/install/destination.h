#pragma once

// Where an installation may go. The folder the user gave is made absolute, written in one normal
// form and has the links along it resolved, so the installation, its record and a later
// --verify or --uninstall all name it the same way. What cannot hold an installation is refused
// before anything is written: nothing at all, the root of the file system, something that is not
// a folder, or a path too long for a file of the product to be written under it.

#include <string>
#include <string_view>

namespace install {

struct ResolvedDestination {
  std::string path;     // absolute, normal, links resolved; empty when refused
  std::string problem;  // why it was refused, in words for the user
};

// The absolute, normal path with the links of the part that exists resolved; the part that
// does not exist yet is kept as written.
std::string ResolvedPath(const std::string& absolute_normal_path);

// A folder given on the command line as the installation names it: made absolute from the
// working folder, normal, and resolved as above.
std::string ResolvedFolder(std::string_view given);

// longest_relative: the longest path that will be written below the destination, so the
// file system's limits can be checked for every file up front.
ResolvedDestination ResolveDestination(std::string_view given, const std::string& working_folder,
                                       std::size_t longest_relative);

}  // namespace install

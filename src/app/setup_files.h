#pragma once

// Where the package and the licence are: the working folder, as always, when it holds them;
// otherwise the folder the program itself lies in, so that setup started from a file manager or
// from another folder in a terminal still finds what lies beside it.

#include <string>
#include <string_view>

namespace app {

inline constexpr char kPackageName[] = "setup.dat";
inline constexpr char kLicenceName[] = "LICENSE.TXT";

struct SetupFiles {
  std::string package = kPackageName;  // host paths; relative ones lie in the working folder
  std::string licence = kLicenceName;
  std::string program{};  // setup itself, kept in the destination as its uninstaller; "" for none
};

SetupFiles& SetupFilesInUse();

// The working folder when both files are there, else program_folder when both are there, else
// the working folder (where the messages then say what is missing).
SetupFiles FindSetupFiles(std::string_view program_folder);
// The running program's file, or "" where the system does not say.
std::string ProgramPath();
// The folder of the running program, or "" where the system does not say.
std::string ProgramFolder();
// What is wrong with the package before its size is looked at: "" for a regular file that can be
// read; else a sentence naming the file and the reason. `program_folder` is named too when the
// package is nowhere.
std::string PackageProblem(const SetupFiles& files, std::string_view program_folder);

}  // namespace app

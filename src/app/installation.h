#pragma once

// The installation as the wizard and the command line run it: the request made from the
// wizard's settings and the host's folders, the progress shown through the wizard's counters,
// and a failure told in the wizard's words through FatalError.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/str255.h"
#include "install/destination_check.h"
#include "install/request.h"

namespace app {

// The steps, as the progress page lists them beside their marks.
inline constexpr std::array<std::string_view, 7> kProgressStepNames = {
    "Creating directories...",
    "Copying files...",
    "Creating configuration files...",
    "Creating desktop icon...",
    "Creating items in menu Start...",
    "Registering application...",
    "Finishing setup..."};

// How an installation shows itself: the wizard's page, or lines on standard output.
struct InstallFeedback {
  // The progress counters or the current file in Wizard() have changed. False stops the
  // installation (the progress could not be shown); what it wrote is taken back.
  std::function<bool()> progress;
  std::function<bool(install::Question, const base::Str255& question)> ask;
  // Something the user should hear of that is no failure (a file of theirs kept).
  std::function<void(const std::string& line)> note;
  // How long the last step stays on show before it is marked done.
  std::int32_t finishing_ms = 0;
};

// Installs into host_destination (the host's bytes; a relative path is taken from the working
// folder) with the options Wizard() holds. Returns how it went when it succeeded; a failure
// ends the program with its message.
install::InstallResult RunInstallation(const std::string& host_destination,
                                       const InstallFeedback& feedback);

// The destination checked as the installation will check it, from the working folder and with
// the product's manifest: the wizard asks before it leaves the page where the folder is typed.
install::DestinationCheck CheckDestinationFolder(const std::string& host_destination);

// The words the installer stops with for a failed installation.
base::Str255 FailureText(const install::InstallResult& result);

}  // namespace app

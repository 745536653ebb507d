#pragma once

// The wizard's settings and the installation's progress: what the pages show and edit, what the
// installation reads, and the counters the progress page draws. Program-wide, one instance.

#include <cstdint>
#include <vector>

#include "base/str255.h"

namespace app {

inline constexpr std::int16_t kPageWelcome = 1;
inline constexpr std::int16_t kPageLicence = 2;
inline constexpr std::int16_t kPageOptions = 3;
inline constexpr std::int16_t kPageProgress = 4;
inline constexpr std::int16_t kPageFinished = 5;

// The option lists built with the wizard. No page shows them; only the operating system's
// selection (SystemChoice) is read.
struct OptionLists {
  std::vector<std::uint8_t> screen_sizes;
  std::vector<std::uint8_t> colour_depths;
  std::vector<std::uint8_t> memory_sizes;
  std::vector<std::uint8_t> systems;
  std::int16_t screen_size = 4;
  std::int16_t colour_depth = 7;
  std::int16_t memory_size = 2;
};

struct WizardState {
  std::uint16_t WizardWindow = 0;  // 0 until the wizard is built
  std::int16_t CurrentPage = kPageWelcome;
  base::Str255 DestinationFolder;  // set from the host's default by BuildWizard
  std::uint8_t CreateDesktopIcon = 1;
  std::uint8_t AddToStartMenu = 1;
  std::uint8_t RegisterApplication = 0;  // shown disabled; nothing reads it
  std::int16_t SystemChoice = 3;         // "Windows 95/98" in the operating-system list
  OptionLists options;
  bool UpdateMode = false;                // fixed when the program is built
  std::vector<std::uint8_t> LicenceText;  // a TextView block
  std::int32_t licence_scroll_offset = 0;
  std::int32_t licence_scroll_limit = 0;
  std::vector<std::uint8_t> SidePicture;  // ImageBlock, 81 x 216
  std::int16_t ProgressTotal = 0;
  std::int16_t ProgressDone = 0;
  std::int16_t ProgressLine = 1;  // step lines marked on the progress page, 1..7
  base::Str255 CurrentFileText;   // the file being written, shown on the progress page
};

WizardState& Wizard();

}  // namespace app

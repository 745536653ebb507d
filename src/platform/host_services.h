#pragma once

// What the program needs of the operating system besides the display window: the desktop's
// colour depth, message boxes, the icon, the clipboard, the clock, pointer shapes and the beep.
// Memory blocks and the shell folders are the same everywhere and live in system_services.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/display_library.h"

namespace platform {

enum class PointerShape {
  kArrow,
  kIBeam,
  kWait,
  kCross,
  kSizeNWSE,
  kAppStarting,
  kSizeAll,
  kNo,
  kHelp,
  kSizeWE,
  kSizeNS,
  kSizeNESW,
};

class HostServices {
 public:
  virtual ~HostServices() = default;

  virtual std::int32_t ScreenBitsPerPixel() = 0;
  // Shows the text in a box captioned "Message" with an information icon and one OK button and
  // returns when the user closes it. Where no box can be shown the text goes to standard error.
  virtual void ShowMessage(std::string_view text) = 0;
  virtual Handle LoadAppIcon() = 0;
  // Clipboard text in UTF-8, as the host keeps it.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(std::string_view utf8) = 0;
  // Milliseconds since the host started, from a monotonic clock that never wraps.
  virtual std::uint64_t ElapsedMilliseconds() = 0;
  // Sleeps for ms milliseconds; the window's messages wait meanwhile.
  virtual void Sleep(std::uint32_t ms) = 0;
  virtual Handle LoadPointer(PointerShape shape) = 0;
  virtual void Beep() = 0;
};

}  // namespace platform

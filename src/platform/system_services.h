#pragma once

// Everything the program needs of the operating system besides the display window, in the
// shape the rest of the program calls it: the desktop's depth, the message box, the icon,
// clipboard text in memory blocks, the clock, pointer shapes, the shell folders and the beep.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/str255.h"
#include "platform/display_library.h"
#include "platform/host_services.h"

namespace platform {

struct SystemServicesState {
  base::Str255 ProgramsFolder;
  base::Str255 DesktopFolder;
  bool clipboard_open = false;
  Handle clipboard_block = 0;  // text handed out by ClipboardGetText, owned by the clipboard
};

SystemServicesState& SystemServices();

std::int32_t ScreenBitsPerPixel();
void ShowMessage(std::string_view text);
Handle LoadAppIcon();

bool ClipboardOpen();
void ClipboardClose();
void ClipboardEmpty();
Handle ClipboardGetText();            // 0 when the clipboard holds no text
void ClipboardSetText(Handle block);  // the clipboard owns the block afterwards

Handle AllocShared(std::size_t bytes);
std::uint8_t* AllocFixed(std::size_t bytes);
std::uint8_t* LockBlock(Handle block);
void UnlockBlock(Handle block);
void FreeBlock(Handle block);

std::uint32_t Milliseconds();
// The host's monotonic clock in full, for the program's ticks, which must not wrap.
std::uint64_t ElapsedMilliseconds();
// Sleeps for ms milliseconds; the window's messages wait meanwhile.
void Sleep(std::uint32_t ms);

// Pointer shape numbers stored by callers; there is no number 10.
std::optional<PointerShape> PointerShapeForNumber(int number);
void SetPointerShape(int number);

void ReadShellFolders();
void Beep();

}  // namespace platform

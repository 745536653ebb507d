#pragma once

// Everything the program needs of the operating system besides the display window, in the
// shape the rest of the program calls it: the desktop's depth, the message box, the icon,
// clipboard text, memory blocks, the clock, pointer shapes, the shell folders and the beep.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/str255.h"
#include "platform/display_library.h"
#include "platform/host_services.h"

namespace platform {

struct SystemServicesState {
  base::Str255 ProgramsFolder;
  base::Str255 DesktopFolder;
};

SystemServicesState& SystemServices();

std::int32_t ScreenBitsPerPixel();
void ShowMessage(std::string_view text);
Handle LoadAppIcon();

// The clipboard's text as a text field holds it: Latin-1, with the characters Latin-1 cannot
// spell kept as their UTF-8 bytes (as a path text keeps them, so a folder's name survives a copy
// and a paste whole); empty when the clipboard holds no text.
std::string ClipboardText();
void SetClipboardText(std::string_view text);

// Memory blocks of fixed address, zero-filled; exhaustion ends the program.
std::uint8_t* AllocFixed(std::size_t bytes);
void FreeBlock(std::uint8_t* block);

// The host's monotonic clock in full, for the program's ticks, which must not wrap.
std::uint64_t ElapsedMilliseconds();
// Sleeps for ms milliseconds; the window's messages wait meanwhile.
void Sleep(std::uint32_t ms);

// The shape of a number that controls store (1 arrow, 2 I-beam, 3 wait, ...); there is no
// number 10.
std::optional<PointerShape> PointerShapeForNumber(int number);
void SetPointerShape(PointerShape shape);

void ReadShellFolders();
void Beep();

}  // namespace platform

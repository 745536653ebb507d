/*
 * Most services pass straight to the Host() backend, and clipboard text is converted between the
 * program's path text and the host's form in each direction. Memory blocks are plain zero-filled
 * byte arrays. Pointer numbers map to shapes through a fixed table. The shell folders are found
 * from the environment and the password database, then stored in SystemServices() only when they
 * fit a Str255.
 */
#include "platform/system_services.h"

#include <string>

#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/latin1.h"
#include "platform/shell_folders.h"

namespace platform {

std::int32_t ScreenBitsPerPixel() {
  return Host().ScreenBitsPerPixel();
}

void ShowMessage(std::string_view text) {
  Host().ShowMessage(text);
}

Handle LoadAppIcon() {
  return Host().LoadAppIcon();
}

// Memory blocks are ordinary allocations. Exhaustion is a run-time fault (the allocator's failure
// handler ends the program).
std::uint8_t* AllocFixed(std::size_t bytes) {
  // A request for zero bytes still allocates one, so every block has an address of its own for
  // FreeBlock's delete[]; the trailing () zero-fills the block.
  return new std::uint8_t[bytes == 0 ? 1 : bytes]();
}

void FreeBlock(std::uint8_t* block) {
  delete[] block;
}

std::string ClipboardText() {
  return PathText(Host().ClipboardText());
}

void SetClipboardText(std::string_view text) {
  Host().SetClipboardText(HostPath(text));
}

std::uint64_t ElapsedMilliseconds() {
  return Host().ElapsedMilliseconds();
}

void Sleep(std::uint32_t ms) {
  Host().Sleep(ms);
}

std::optional<PointerShape> PointerShapeForNumber(int number) {
  switch (number) {
    case 1:
      return PointerShape::kArrow;
    case 2:
      return PointerShape::kIBeam;
    case 3:
      return PointerShape::kWait;
    case 4:
      return PointerShape::kCross;
    case 5:
      return PointerShape::kSizeNWSE;
    case 6:
      return PointerShape::kAppStarting;
    case 7:
      return PointerShape::kSizeAll;
    case 8:
      return PointerShape::kNo;
    case 9:
      return PointerShape::kHelp;
    case 11:
      return PointerShape::kSizeWE;
    case 12:
      return PointerShape::kSizeNS;
    case 13:
      return PointerShape::kSizeNESW;
    default:
      return std::nullopt;
  }
}

void SetPointerShape(PointerShape shape) {
  SetWindowPointer(Host().LoadPointer(shape));
}

void ReadShellFolders() {
  auto& s = SystemServices();
  // Both folders are cleared first, so one that cannot be found or does not fit reads as empty
  // rather than keeping a value from an earlier call.
  s.ProgramsFolder = "";
  s.DesktopFolder = "";
  const ShellFolders folders = FindShellFolders(EnvironmentLookup());
  // A folder that does not fit a text stays empty rather than being cut.
  const std::string programs = PathText(folders.programs);
  const std::string desktop = PathText(folders.desktop);
  // A path of exactly kCapacity - 1 bytes is the longest kept; one byte longer leaves that folder
  // empty.
  if (programs.size() <= base::Str255::kCapacity - 1) s.ProgramsFolder = programs;
  if (desktop.size() <= base::Str255::kCapacity - 1) s.DesktopFolder = desktop;
}

void Beep() {
  Host().Beep();
}

}  // namespace platform

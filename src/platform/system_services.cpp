#include "platform/system_services.h"

#include <cstring>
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

// Memory blocks are ordinary allocations of fixed address; the handle is the address.
// Exhaustion is a run-time fault (the allocator's failure handler ends the program).
Handle AllocShared(std::size_t bytes) {
  return reinterpret_cast<Handle>(AllocFixed(bytes));
}

std::uint8_t* AllocFixed(std::size_t bytes) {
  return new std::uint8_t[bytes == 0 ? 1 : bytes]();
}

std::uint8_t* LockBlock(Handle block) {
  return reinterpret_cast<std::uint8_t*>(block);
}

void UnlockBlock(Handle) {}

void FreeBlock(Handle block) {
  delete[] reinterpret_cast<std::uint8_t*>(block);
}

bool ClipboardOpen() {
  auto& s = SystemServices();
  if (s.clipboard_open) return false;
  s.clipboard_open = true;
  return true;
}

void ClipboardClose() {
  auto& s = SystemServices();
  FreeBlock(s.clipboard_block);
  s.clipboard_block = 0;
  s.clipboard_open = false;
}

void ClipboardEmpty() {
  if (SystemServices().clipboard_open) Host().SetClipboardText("");
}

Handle ClipboardGetText() {
  auto& s = SystemServices();
  if (!s.clipboard_open) return 0;
  const std::string text = Utf8ToLatin1(Host().ClipboardText());
  if (text.empty()) return 0;
  FreeBlock(s.clipboard_block);
  s.clipboard_block = AllocShared(text.size() + 1);
  std::memcpy(LockBlock(s.clipboard_block), text.c_str(), text.size() + 1);
  UnlockBlock(s.clipboard_block);
  return s.clipboard_block;
}

void ClipboardSetText(Handle block) {
  if (block == 0) return;
  if (SystemServices().clipboard_open) {
    const char* text = reinterpret_cast<const char*>(LockBlock(block));
    Host().SetClipboardText(Latin1ToUtf8(text));
    UnlockBlock(block);
  }
  FreeBlock(block);
}

// The low 32 bits of the host's monotonic clock, like a system tick counter.
std::uint32_t Milliseconds() {
  return static_cast<std::uint32_t>(Host().ElapsedMilliseconds());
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

void SetPointerShape(int number) {
  const auto shape = PointerShapeForNumber(number);
  if (!shape) return;  // callers never pass other numbers; the pointer stays as it is
  SetWindowPointer(Host().LoadPointer(*shape));
}

void ReadShellFolders() {
  auto& s = SystemServices();
  s.ProgramsFolder = "";
  s.DesktopFolder = "";
  const ShellFolders folders = FindShellFolders(EnvironmentLookup());
  // A folder that does not fit a text stays empty rather than being cut.
  const std::string programs = PathText(folders.programs);
  const std::string desktop = PathText(folders.desktop);
  if (programs.size() <= base::Str255::kCapacity - 1) s.ProgramsFolder = programs;
  if (desktop.size() <= base::Str255::kCapacity - 1) s.DesktopFolder = desktop;
}

void Beep() {
  Host().Beep();
}

}  // namespace platform

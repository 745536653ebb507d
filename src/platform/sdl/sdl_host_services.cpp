// The host services on SDL: desktop depth, message box, icon, clipboard, clock, pointers, bell.

#include <chrono>
#include <cstdio>

#include "platform/latin1.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_cursors.h"
#include "platform/sdl/sdl_icon.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_x11.h"

namespace platform::sdl {
namespace {

constexpr std::int32_t kUnknownDepth = 32;

// The program's texts are Latin-1 with CR LF line ends; the host wants UTF-8 and LF.
std::string HostText(std::string_view text) {
  std::string utf8 = Latin1ToUtf8(text);
  std::erase(utf8, '\r');
  return utf8;
}

}  // namespace

std::int32_t SdlBackend::ScreenBitsPerPixel() {
  SDL_DisplayMode mode;
  if (!VideoUp(*state_) || SDL_GetDesktopDisplayMode(0, &mode) != 0) return kUnknownDepth;
  const std::int32_t bits = SDL_BITSPERPIXEL(mode.format);
  return bits != 0 ? bits : kUnknownDepth;
}

// Standard error gets the text first and always: the box may be impossible (no display, no
// core fonts) or may never be seen (a test run), and the box blocks until it is closed.
void SdlBackend::ShowMessage(std::string_view text) {
  const std::string utf8 = HostText(text);
  std::fprintf(stderr, "%s\n", utf8.c_str());
  std::fflush(stderr);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Message", utf8.c_str(), nullptr);
}

Handle SdlBackend::LoadAppIcon() {
  auto& s = *state_;
  if (s.icon == nullptr) s.icon = MakeAppIcon();
  return reinterpret_cast<Handle>(s.icon);
}

std::string SdlBackend::ClipboardText() {
  if (state_->video != Video::kUp) return {};
  char* text = SDL_GetClipboardText();
  std::string utf8 = text != nullptr ? text : "";
  SDL_free(text);
  return utf8;
}

void SdlBackend::SetClipboardText(std::string_view utf8) {
  if (state_->video == Video::kUp) SDL_SetClipboardText(std::string(utf8).c_str());
}

std::uint64_t SdlBackend::ElapsedMilliseconds() {
  const auto since_boot = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(since_boot).count());
}

void SdlBackend::Sleep(std::uint32_t ms) {
  SDL_Delay(ms);
}

Handle SdlBackend::LoadPointer(PointerShape shape) {
  auto& s = *state_;
  if (s.window == nullptr) return 0;
  SDL_Cursor*& cursor = s.cursors[static_cast<int>(shape)];
  if (cursor == nullptr) cursor = MakeCursor(shape);
  return reinterpret_cast<Handle>(cursor);
}

void SdlBackend::Beep() {
  RingBell(state_->window);
}

}  // namespace platform::sdl

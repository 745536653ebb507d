#include "platform/sdl/sdl_messages.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/display_scale.h"
#include "platform/latin1.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_x11.h"

namespace platform::sdl {
namespace {

std::int32_t ButtonBit(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return 1;
    case SDL_BUTTON_RIGHT:
      return 2;
    case SDL_BUTTON_MIDDLE:
      return 4;
    default:
      return 0;
  }
}

std::int32_t ButtonBits(Uint32 sdl_state) {
  return (sdl_state & SDL_BUTTON_LMASK ? 1 : 0) | (sdl_state & SDL_BUTTON_RMASK ? 2 : 0) |
         (sdl_state & SDL_BUTTON_MMASK ? 4 : 0);
}

// The position in the window's screen pixels, sent in surface pixels.
void SendPointer(const SdlState& s, std::int32_t x, std::int32_t y) {
  auto record = RecordFieldsOf(
      PointerRecord{SurfaceCoordinate(x, s.scale), SurfaceCoordinate(y, s.scale), s.buttons, 0});
  Send(s, kMessagePointer, 0, record.data());
}

// SDL's window surface is new after a resize and nothing is kept across an exposure, so the
// whole window is painted again.
void PaintAll(const SdlState& s) {
  auto record = RecordFieldsOf(PaintRecord{0, 0, s.known_width, s.known_height});
  Send(s, kMessagePaint, 0, record.data());
}

// The new size comes in screen pixels and is announced in surface pixels.
void Resize(SdlState& s, std::int32_t screen_width, std::int32_t screen_height) {
  const bool screen_size_changed =
      screen_width != s.screen_width || screen_height != s.screen_height;
  s.screen_width = screen_width;
  s.screen_height = screen_height;
  const std::int32_t width = SurfaceLength(screen_width, s.scale);
  const std::int32_t height = SurfaceLength(screen_height, s.scale);
  if (width == s.known_width && height == s.known_height) {
    if (screen_size_changed) PaintAll(s);
    return;
  }
  auto fields = RecordFieldsOf(SizingRecord{0, 0, width, height, 1});
  Send(s, kMessageSizing, 0, fields.data());
  const auto sizing = ReadRecord<SizingRecord>(fields.data());
  const std::int32_t fixed_width = sizing.right - sizing.left;
  const std::int32_t fixed_height = std::min(sizing.bottom - sizing.top, kMaxSurfaceRows);
  if (fixed_width != width || fixed_height != height) {
    s.screen_width = fixed_width * s.scale;
    s.screen_height = fixed_height * s.scale;
    SDL_SetWindowSize(s.window, s.screen_width, s.screen_height);
  }
  s.known_width = fixed_width;
  s.known_height = fixed_height;
  Send(s, kMessageResized);
  PaintAll(s);
}

void DeliverWindowEvent(SdlState& s, const SDL_WindowEvent& event) {
  if (event.windowID != s.window_handle) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Send(s, kMessageClose);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      PaintAll(s);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Resize(s, event.data1, event.data2);
      break;
    default:
      break;
  }
}

// Latin-1 characters as key codes; the others, which only a path takes, beside them.
void SendCharacters(const SdlState& s, const std::string& path_text) {
  for (std::size_t at = 0; at < path_text.size();) {
    const PathCharacter character = PathCharacterAt(path_text, at);
    Send(s, character.length == 1 ? kMessageKey : kMessageCharacter,
         static_cast<std::int32_t>(character.code));
    at += character.length;
  }
}

// SDL reports AltGr as right Alt, so a character typed with it ("@" on a German keyboard)
// would read as an Alt shortcut, and AltGr+X ("«") would even end the program. The text a key
// press brings is the very next event in the queue; when it shows AltGr at work, the press
// sends that text instead of a key code.
bool TakeAltGrText(const SdlState& s, const SDL_Keysym& key) {
  if (!(key.mod & KMOD_RALT)) return false;
  SDL_Event next;
  if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) != 1 ||
      next.type != SDL_TEXTINPUT) {
    return false;
  }
  if (!AltGrCharacters(next.text.text, key.sym, key.mod)) return false;
  SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
  SendCharacters(s, KeysForText(next.text.text, KMOD_NONE));
  return true;
}

}  // namespace

void DeliverEvent(SdlState& s, const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& key = event.key.keysym;
      s.key_modifiers = key.mod;
      if (TakeAltGrText(s, key)) break;
      const std::uint32_t code = KeyCodeForKey(key.scancode, key.sym, key.mod);
      if (code != 0) Send(s, kMessageKey, static_cast<std::int32_t>(code));
      break;
    }
    case SDL_KEYUP:
      s.key_modifiers = event.key.keysym.mod;
      break;
    case SDL_TEXTINPUT:
      SendCharacters(s, KeysForText(event.text.text, s.key_modifiers));
      break;
    case SDL_MOUSEMOTION:
      s.buttons = ButtonBits(event.motion.state);
      SendPointer(s, event.motion.x, event.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const std::int32_t bit = ButtonBit(event.button.button);
      s.buttons = event.type == SDL_MOUSEBUTTONDOWN ? s.buttons | bit : s.buttons & ~bit;
      SendPointer(s, event.button.x, event.button.y);
      break;
    }
    case SDL_MOUSEWHEEL:
      // Natural scrolling reports the turn reversed; the program wants the hand's direction.
      if (event.wheel.y != 0) {
        const std::int32_t sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        Send(s, kMessageWheel, sign * event.wheel.y);
      }
      break;
    case SDL_WINDOWEVENT:
      DeliverWindowEvent(s, event.window);
      break;
    case SDL_SYSWMEVENT:
      // Ends the program as the close request does rather than leave it running windowless.
      if (WindowDestroyedFromOutside(*event.syswm.msg, s.window)) Send(s, kMessageClose);
      break;
    default:
      break;
  }
}

}  // namespace platform::sdl

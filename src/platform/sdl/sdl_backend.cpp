// The display library on SDL: the window, our surfaces and their copy into the window, and the
// message pump.

#include "platform/sdl/sdl_backend.h"

#include "platform/display_scale.h"
#include "platform/latin1.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/sdl/sdl_scale.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_wait.h"
#include "platform/sdl/sdl_window_copy.h"

namespace platform::sdl {
namespace {

// kDefaultPosition leaves the placement to SDL and the window system; any other value is a screen
// coordinate.
int WindowPosition(std::int32_t position) {
  return position == kDefaultPosition ? SDL_WINDOWPOS_UNDEFINED : position;
}

// Handles are SDL window IDs. CloseWindow clears s.window before window_handle, so while
// kMessageDestroyed is delivered the ID no longer counts as ours.
bool IsOurWindow(const SdlState& s, Handle window) {
  return s.window != nullptr && window == s.window_handle;
}

}  // namespace

SdlBackend::SdlBackend(std::string video_driver) : state_(std::make_unique<SdlState>()) {
  state_->requested_driver = std::move(video_driver);
}

// The window and icon are released while SDL is still up, before video stops and SDL quits.
SdlBackend::~SdlBackend() {
  auto& s = *state_;
  if (s.window != nullptr) SDL_DestroyWindow(s.window);
  if (s.icon != nullptr) SDL_FreeSurface(s.icon);
  StopVideo(s);
  SDL_Quit();
}

void SdlBackend::RequestScale(std::int32_t scale) {
  state_->requested_scale = scale;
}

bool SdlBackend::WindowPlacement(std::int32_t& x, std::int32_t& y, std::int32_t& scale) const {
  const auto& s = *state_;
  if (s.window == nullptr) return false;
  int left = 0, top = 0;
  SDL_GetWindowPosition(s.window, &left, &top);
  x = left;
  y = top;
  scale = s.scale;
  return true;
}

Handle SdlBackend::CreateWindow(std::string_view title, std::uint32_t flags, std::int32_t x,
                                std::int32_t y, std::int32_t width, std::int32_t height,
                                MessageCallback callback, Handle icon) {
  auto& s = *state_;
  // Returns 0 when a window is already open or when VideoUp reports false.
  if (s.window != nullptr || !VideoUp(s)) return 0;
  // The window is the asked size times the scale, for example 640x480 at scale 2 gives 1280x960.
  const std::int32_t scale = ChooseWindowScale(s.requested_scale, width, height);
  // Without kWindowStandard the window cannot be resized.
  const Uint32 window_flags = (flags & kWindowStandard) ? SDL_WINDOW_RESIZABLE : 0;
  SDL_Window* window =
      SDL_CreateWindow(Latin1ToUtf8(title).c_str(), WindowPosition(x), WindowPosition(y),
                       width * scale, height * scale, window_flags);
  if (window == nullptr) return 0;
  // An 8-bit X server, for one, has no window surface to give.
  if (SDL_GetWindowSurface(window) == nullptr) {
    // The window is destroyed before returning 0, so no unusable window stays open.
    SDL_DestroyWindow(window);
    return 0;
  }
  // The limits are in surface pixels, so they are multiplied by the scale as well.
  SDL_SetWindowMinimumSize(window, kMinWindowWidth * scale, kMinWindowHeight * scale);
  SDL_SetWindowMaximumSize(window, kMaxWindowWidth * scale, kMaxSurfaceRows * scale);
  if ((flags & kWindowIcon) && icon != 0) {
    // The icon handle is taken to be an SDL_Surface pointer.
    SDL_SetWindowIcon(window, reinterpret_cast<SDL_Surface*>(icon));
  }
  // Typed characters then arrive as SDL text events.
  SDL_StartTextInput();

  // The state is filled in before any Send, so the callback already sees the new window.
  s.window = window;
  s.window_handle = SDL_GetWindowID(window);
  s.callback = callback;
  s.scale = scale;
  // The size is read back from SDL rather than taken from the request, and the program's size is
  // derived from it.
  SDL_GetWindowSize(window, &s.screen_width, &s.screen_height);
  s.known_width = SurfaceLength(s.screen_width, scale);
  s.known_height = SurfaceLength(s.screen_height, scale);
  s.buttons = 0;
  // Created comes first, then Resized, so the program learns its size at once.
  Send(s, kMessageCreated);
  Send(s, kMessageResized);
  return s.window_handle;
}

Handle SdlBackend::CreateSurface(std::int32_t width, std::int32_t height,
                                 std::int32_t bits_per_pixel) {
  return state_->surfaces.Create(width, height, bits_per_pixel);
}

void SdlBackend::DestroySurface(Handle surface) {
  state_->surfaces.Destroy(surface);
}

bool SdlBackend::DescribeSurface(Handle surface, SurfaceDescription* description) {
  return state_->surfaces.Describe(surface, description);
}

bool SdlBackend::CopyToWindow(Handle surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2, Handle window, std::int32_t to_x,
                              std::int32_t to_y) {
  auto& s = *state_;
  const MemorySurface* from = s.surfaces.Find(surface);
  if (from == nullptr || !IsOurWindow(s, window)) return false;
  // Fetched on each call, because SDL can replace a window's surface after a resize.
  SDL_Surface* target = SDL_GetWindowSurface(s.window);
  if (target == nullptr) return false;
  // `shown` is the window rectangle that CopyToWindowPixels reports as changed; only that
  // rectangle is sent to the screen.
  const SDL_Rect shown = CopyToWindowPixels(*from, x1, y1, x2, y2, target, to_x, to_y, s.scale);
  // An empty rectangle returns false without updating the window.
  return shown.w > 0 && SDL_UpdateWindowSurfaceRects(s.window, &shown, 1) == 0;
}

// The size last announced with a resized message, so the bridge's surface matches it.
void SdlBackend::ClientSize(Handle window, std::int32_t* width, std::int32_t* height) {
  const auto& s = *state_;
  // For any other window the outputs are left as they were.
  if (!IsOurWindow(s, window)) return;
  *width = s.known_width;
  *height = s.known_height;
}

void SdlBackend::HandleMessages() {
  auto& s = *state_;
  if (s.window == nullptr) return;
  // The loop checks s.window again because delivering an event can close the window; events after
  // that belong to a window that is gone.
  SDL_Event event;
  while (s.window != nullptr && SDL_PollEvent(&event)) DeliverEvent(s, event);
}

// Sleeps in the window system's own wait. The X error that a window closed meanwhile could
// raise (a wake-up sent to it) is ignored by the handler installed at start-up.
void SdlBackend::Wait(std::int32_t timeout_ms) {
  if (state_->window == nullptr) return;
  // A wait source with a prepare function takes over the waiting.
  if (const WaitSource& source = WaitSources().source; source.prepare != nullptr) {
    WaitWithSource(state_->window, source, timeout_ms);
    return;
  }
  // A negative timeout becomes -1, which waits without limit; passing a null event leaves the
  // waking event queued for HandleMessages.
  SDL_WaitEventTimeout(nullptr, timeout_ms < 0 ? -1 : timeout_ms);
}

bool SdlBackend::CloseWindow(Handle window) {
  auto& s = *state_;
  if (!IsOurWindow(s, window)) return false;
  SDL_StopTextInput();
  SDL_DestroyWindow(s.window);
  s.window = nullptr;
  // What is still queued belongs to the window that is gone.
  SDL_PumpEvents();
  // Pumping first moves events still held by the window system into the queue, so the flush drops
  // them too.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  Send(s, kMessageDestroyed);
  // Cleared only after the destroyed message is sent.
  s.window_handle = 0;
  return true;
}

void SdlBackend::End() {
  StopVideo(*state_);
}

void SdlBackend::SetWindowPointer(Handle window, Handle cursor) {
  // A 0 cursor is ignored; any other handle is taken to be an SDL_Cursor pointer.
  if (IsOurWindow(*state_, window) && cursor != 0) {
    SDL_SetCursor(reinterpret_cast<SDL_Cursor*>(cursor));
  }
}

std::uint32_t SdlBackend::ModifierKeys() {
  return ModifierBits(SDL_GetModState());
}

}  // namespace platform::sdl

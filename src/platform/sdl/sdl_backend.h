#pragma once

// The real window: SDL2 video without a renderer, our surfaces converted into the window
// surface rectangle by rectangle, SDL events turned into the bridge's messages, and the host
// services (message box, clipboard, cursors, clock) from SDL.

#include <memory>
#include <string>
#include <string_view>

#include "platform/display_library.h"
#include "platform/host_services.h"

namespace platform::sdl {

struct SdlState;

// Called when the connection to the window system is lost under the program (the X server
// ended or cut it off). Nothing may be asked of that connection any more, so the handler must
// end the process at once without teardown: no exit procedures, no destructors. If it returns,
// the process ends with status 1 all the same. Without a handler the reason goes to standard
// error as "Fatal: <reason>" before that end.
using DisplayLostHandler = void (*)(std::string_view reason);
void SetDisplayLostHandler(DisplayLostHandler handler);

class SdlBackend : public DisplayLibrary, public HostServices {
 public:
  // `video_driver` names the SDL video driver to use, and a driver named here counts as a
  // display whatever it is (tests name "dummy"). Left empty, SDL chooses (SDL_VIDEODRIVER is
  // honoured) and a driver without a window system behind its windows ("offscreen", "dummy",
  // "evdev") counts as no display: a run without a display then fails to create its window
  // instead of running invisibly.
  explicit SdlBackend(std::string video_driver = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // Shows every later window `scale` times larger (1 to kMaxDisplayScale) instead of at the
  // desktop's scale.
  void RequestScale(std::int32_t scale);

  // Where the window's client area lies on the screen and its scale; false without a window.
  bool WindowPlacement(std::int32_t& x, std::int32_t& y, std::int32_t& scale) const;

  // One window at a time, shown at a whole scale (see RequestScale and ChooseWindowScale) while
  // the program sees it at the size asked for. Flags: kWindowStandard gives a framed, resizable
  // window (at least 500x400, at most 1200 rows high, in surface pixels); kWindowIcon puts the
  // icon handle on it.
  Handle CreateWindow(std::string_view title, std::uint32_t flags, std::int32_t x, std::int32_t y,
                      std::int32_t width, std::int32_t height, MessageCallback callback,
                      Handle icon) override;
  Handle CreateSurface(std::int32_t width, std::int32_t height,
                       std::int32_t bits_per_pixel) override;
  void DestroySurface(Handle surface) override;
  bool DescribeSurface(Handle surface, SurfaceDescription* description) override;
  bool CopyToWindow(Handle surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                    std::int32_t y2, Handle window, std::int32_t to_x, std::int32_t to_y) override;
  void ClientSize(Handle window, std::int32_t* width, std::int32_t* height) override;
  // Delivers every pending event; with none pending it rests a millisecond, because the
  // program polls without pause. The window destroyed by another client is taken as its
  // close request.
  void HandleMessages() override;
  void Wait(std::int32_t timeout_ms) override;
  // Delivers kMessageDestroyed before it returns. False for a window that is not open.
  bool CloseWindow(Handle window) override;
  // Lets go of the video connection; the next window starts it again.
  void End() override;
  void SetWindowPointer(Handle window, Handle cursor) override;
  std::uint32_t ModifierKeys() override;

  // 32 when the desktop's depth cannot be read.
  std::int32_t ScreenBitsPerPixel() override;
  // The text always goes to standard error as well, before the box is shown.
  void ShowMessage(std::string_view text) override;
  Handle LoadAppIcon() override;
  std::string ClipboardText() override;
  void SetClipboardText(std::string_view utf8) override;
  std::uint64_t ElapsedMilliseconds() override;
  void Sleep(std::uint32_t ms) override;
  // 0 while no window is open.
  Handle LoadPointer(PointerShape shape) override;
  // The X bell of the window's display; nothing elsewhere.
  void Beep() override;

 private:
  std::unique_ptr<SdlState> state_;
};

}  // namespace platform::sdl

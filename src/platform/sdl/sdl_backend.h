#pragma once

// The real window: SDL2 video without a renderer, our surfaces converted into the window
// surface rectangle by rectangle, SDL events turned into the bridge's messages, and the host
// services (message box, clipboard, cursors, clock) from SDL.

#include <memory>

#include "platform/display_library.h"
#include "platform/host_services.h"

namespace platform::sdl {

class SdlBackend : public DisplayLibrary, public HostServices {
 public:
  SdlBackend();
  ~SdlBackend() override;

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
  void HandleMessages() override;
  void Wait() override;
  bool CloseWindow(Handle window) override;
  void End() override;
  void SetWindowPointer(Handle window, Handle cursor) override;
  std::uint32_t ModifierKeys() override;

  std::int32_t ScreenBitsPerPixel() override;
  void ShowMessage(std::string_view text) override;
  Handle LoadAppIcon() override;
  std::string ClipboardText() override;
  void SetClipboardText(std::string_view utf8) override;
  std::uint64_t ElapsedMilliseconds() override;
  void Rest() override;
  Handle LoadPointer(PointerShape shape) override;
  void Beep() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::sdl

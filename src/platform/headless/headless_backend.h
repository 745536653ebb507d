#pragma once

// A display window and host that live in memory: surfaces are memory blocks, the window image
// holds exactly what has been presented, input comes from a script, and time is virtual. Every
// clock read advances it a little and a wait jumps to the next event, so the program's delays
// cost nothing. A script that runs dry while the program waits for input ends the run with a
// clear message instead of hanging.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/display_library.h"
#include "platform/headless/script.h"
#include "platform/host_services.h"
#include "platform/memory_surface.h"

namespace platform::headless {

// Exit status of a run whose script ran dry.
inline constexpr int kScriptRanDryExit = 3;

class HeadlessBackend : public DisplayLibrary, public HostServices {
 public:
  explicit HeadlessBackend(Script script = {}, std::int32_t desktop_bits_per_pixel = 32);

  // Display library.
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
  void Wait(std::int32_t timeout_ms) override;
  bool CloseWindow(Handle window) override;
  void End() override;
  void SetWindowPointer(Handle window, Handle cursor) override;
  std::uint32_t ModifierKeys() override { return modifiers_; }

  // Host services.
  std::int32_t ScreenBitsPerPixel() override { return desktop_bits_per_pixel_; }
  void ShowMessage(std::string_view text) override;
  Handle LoadAppIcon() override { return 1; }
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(std::string_view utf8) override { clipboard_ = std::string(utf8); }
  std::uint64_t ElapsedMilliseconds() override;
  void Sleep(std::uint32_t ms) override { now_ms_ += ms; }
  Handle LoadPointer(PointerShape shape) override;
  void Beep() override { ++beeps_; }

  // What a test looks at.
  bool window_open() const { return window_open_; }
  const std::string& title() const { return title_; }
  std::int32_t client_width() const { return client_width_; }
  std::int32_t client_height() const { return client_height_; }
  // The window image: xRGB pixels of what has been presented.
  std::uint32_t WindowPixel(std::int32_t x, std::int32_t y) const;
  bool SaveWindowPng(const std::string& path) const;
  // The window images kept by the script's snapshots, in order; xRGB like WindowPixel.
  struct WindowImage {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(std::int32_t x, std::int32_t y) const { return pixels[y * width + x]; }
  };
  const std::vector<WindowImage>& snapshots() const { return snapshots_; }
  int presents() const { return presents_; }
  int ends() const { return ends_; }
  const std::vector<std::string>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  const std::string& clipboard() const { return clipboard_; }
  // The shape last given to the window, if any.
  const PointerShape* pointer_shape() const { return has_pointer_ ? &pointer_ : nullptr; }
  std::int64_t now_ms() const { return now_ms_; }
  bool script_done() const { return next_event_ == script_.events().size(); }
  // Whole surfaces the program has not destroyed.
  std::size_t live_surfaces() const { return surfaces_.size(); }

  // More input for a run under way; events placed before the present moment come at once.
  Script& script() { return script_; }

  // Tests that need a failing window.
  void FailWindowCreation() { fail_window_ = true; }

 private:
  void Deliver(const ScriptEvent& event);
  void SendPointer();
  void ResizeWindowImage(std::int32_t width, std::int32_t height);
  std::int64_t LastEventMs() const;
  [[noreturn]] void ScriptRanDry() const;

  Script script_;
  std::size_t next_event_ = 0;
  std::int64_t now_ms_ = 0;
  std::int32_t desktop_bits_per_pixel_;

  MessageCallback callback_ = nullptr;
  bool window_open_ = false;
  bool fail_window_ = false;
  std::string title_;
  std::int32_t client_width_ = 0;
  std::int32_t client_height_ = 0;
  std::vector<std::uint32_t> window_image_;
  std::vector<WindowImage> snapshots_;
  SurfaceTable surfaces_;

  std::int32_t pointer_x_ = 0;
  std::int32_t pointer_y_ = 0;
  std::int32_t buttons_ = 0;
  std::uint32_t modifiers_ = 0;

  int presents_ = 0;
  int ends_ = 0;
  int beeps_ = 0;
  std::vector<std::string> messages_;
  std::string clipboard_;
  PointerShape pointer_ = PointerShape::kArrow;
  bool has_pointer_ = false;
};

}  // namespace platform::headless

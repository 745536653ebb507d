/*
 * Implements the in-memory window and host. HandleMessages hands scripted events to the program's
 * message callback one at a time, once the virtual clock has reached each event's time. Presents
 * copy a surface's rectangle into window_image_, which snapshots, WindowPixel and SaveWindowPng
 * read back. The clock now_ms_ moves on by 1 ms on each idle pump and each ElapsedMilliseconds
 * read, and jumps forward on Wait and Sleep, so the program's timing loops finish without real
 * delay. When nothing more is scripted and the program still waits for input, ScriptRanDry ends
 * the process.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/png_writer.h"

namespace platform::headless {
namespace {

// The only window this backend has; CopyToWindow and CloseWindow refuse any other handle.
constexpr Handle kWindowHandle = 1;
// How long the program may go on asking for input after the last scripted event.
constexpr std::int64_t kDryAfterMs = 30000;

}  // namespace

HeadlessBackend::HeadlessBackend(Script script, std::int32_t desktop_bits_per_pixel)
    : script_(std::move(script)), desktop_bits_per_pixel_(desktop_bits_per_pixel) {}

Handle HeadlessBackend::CreateWindow(std::string_view title, std::uint32_t, std::int32_t,
                                     std::int32_t, std::int32_t width, std::int32_t height,
                                     MessageCallback callback, Handle) {
  // Set by a test's FailWindowCreation; returns 0 before any state changes.
  if (fail_window_) return 0;
  title_ = std::string(title);
  callback_ = callback;
  window_open_ = true;
  // The image is sized before the created and resized messages go out, so a handler that calls
  // ClientSize during them gets the new width and height.
  ResizeWindowImage(width, height);
  callback_(kWindowHandle, kMessageCreated, 0, nullptr);
  callback_(kWindowHandle, kMessageResized, 0, nullptr);
  return kWindowHandle;
}

Handle HeadlessBackend::CreateSurface(std::int32_t width, std::int32_t height,
                                      std::int32_t bits_per_pixel) {
  return surfaces_.Create(width, height, bits_per_pixel);
}

void HeadlessBackend::DestroySurface(Handle surface) {
  surfaces_.Destroy(surface);
}

bool HeadlessBackend::DescribeSurface(Handle surface, SurfaceDescription* description) {
  return surfaces_.Describe(surface, description);
}

bool HeadlessBackend::CopyToWindow(Handle surface, std::int32_t x1, std::int32_t y1,
                                   std::int32_t x2, std::int32_t y2, Handle window,
                                   std::int32_t to_x, std::int32_t to_y) {
  const MemorySurface* shown = surfaces_.Find(surface);
  // A present to an unknown surface, another window or a closed window returns false and is not
  // counted.
  if (shown == nullptr || window != kWindowHandle || !window_open_) return false;
  ++presents_;
  const XrgbImage image{window_image_.data(), client_width_, client_height_, client_width_};
  return CopySurfaceToXrgb(*shown, x1, y1, x2, y2, image, to_x, to_y);
}

void HeadlessBackend::ClientSize(Handle, std::int32_t* width, std::int32_t* height) {
  *width = client_width_;
  *height = client_height_;
}

void HeadlessBackend::HandleMessages() {
  // At most one due event is delivered per call, and that call lets no time pass.
  if (next_event_ < script_.events().size()) {
    const ScriptEvent& event = script_.events()[next_event_];
    if (event.at_ms <= now_ms_) {
      ++next_event_;
      Deliver(event);
      return;
    }
  } else if (window_open_ && now_ms_ > LastEventMs() + kDryAfterMs) {
    ScriptRanDry();
  }
  ++now_ms_;  // an idle pump lets a little time pass, as a real one would
}

std::int64_t HeadlessBackend::LastEventMs() const {
  return script_.events().empty() ? 0 : script_.events().back().at_ms;
}

// Time jumps to the next scripted event, or to the end of the timeout if that comes first.
void HeadlessBackend::Wait(std::int32_t timeout_ms) {
  const bool event_ahead = next_event_ < script_.events().size();
  // A negative timeout with no event left would never return, so the run ends instead.
  if (!event_ahead && timeout_ms < 0) ScriptRanDry();
  // With now at 100, the next event at 400 and a timeout of 50, until is 150. The clock never
  // moves backwards: an event already due leaves it unchanged.
  std::int64_t until = event_ahead ? script_.events()[next_event_].at_ms : INT64_MAX;
  if (timeout_ms >= 0) until = std::min(until, now_ms_ + timeout_ms);
  if (until > now_ms_) now_ms_ = until;
}

bool HeadlessBackend::CloseWindow(Handle window) {
  if (window != kWindowHandle || !window_open_) return false;
  window_open_ = false;
  // window_open_ is cleared first, so Deliver drops any scripted event that comes due after the
  // close.
  callback_(kWindowHandle, kMessageDestroyed, 0, nullptr);
  return true;
}

void HeadlessBackend::End() {
  ++ends_;
}

void HeadlessBackend::SetWindowPointer(Handle, Handle cursor) {
  // LoadPointer gives out shape + 1, so 0 carries no shape and is ignored, and subtracting 1
  // restores the shape.
  if (cursor == 0) return;
  pointer_ = static_cast<PointerShape>(cursor - 1);
  has_pointer_ = true;
}

void HeadlessBackend::ShowMessage(std::string_view text) {
  messages_.emplace_back(text);
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

std::uint64_t HeadlessBackend::ElapsedMilliseconds() {
  // Returns the old value and then advances the clock, so a loop polling for a deadline always
  // reaches it.
  return static_cast<std::uint64_t>(now_ms_++);
}

Handle HeadlessBackend::LoadPointer(PointerShape shape) {
  return static_cast<Handle>(shape) + 1;
}

std::uint32_t HeadlessBackend::WindowPixel(std::int32_t x, std::int32_t y) const {
  return window_image_[static_cast<std::size_t>(y) * client_width_ + x];
}

bool HeadlessBackend::SaveWindowPng(const std::string& path) const {
  return WritePng(path, window_image_.data(), client_width_, client_height_, client_width_);
}

void HeadlessBackend::Deliver(const ScriptEvent& event) {
  // Events that come due after the window has closed are used up without effect.
  if (!window_open_) return;
  using Kind = ScriptEvent::Kind;
  switch (event.kind) {
    case Kind::kMove:
      pointer_x_ = event.a;
      pointer_y_ = event.b;
      SendPointer();
      break;
    case Kind::kPress:
      // Buttons are bits: press 1 then 2 holds 3, and releasing 1 leaves 2.
      buttons_ |= event.a;
      SendPointer();
      break;
    case Kind::kRelease:
      buttons_ &= ~event.a;
      SendPointer();
      break;
    case Kind::kCharacter:
      callback_(kWindowHandle, kMessageCharacter, event.a, nullptr);
      break;
    case Kind::kKey:
      callback_(kWindowHandle, kMessageKey, event.a, nullptr);
      break;
    case Kind::kModifiers:
      modifiers_ = static_cast<std::uint32_t>(event.a);
      break;
    case Kind::kClose:
      callback_(kWindowHandle, kMessageClose, 0, nullptr);
      break;
    case Kind::kWheel:
      callback_(kWindowHandle, kMessageWheel, event.a, nullptr);
      break;
    case Kind::kResize: {
      // The handler may change the sizing record, and the image takes the size the record holds
      // afterwards: a handler that raises 50x40 to 100x80 gets a 100x80 image.
      auto fields = RecordFieldsOf(SizingRecord{0, 0, event.a, event.b, 1});
      callback_(kWindowHandle, kMessageSizing, 0, fields.data());
      const auto sizing = ReadRecord<SizingRecord>(fields.data());
      ResizeWindowImage(sizing.right - sizing.left, sizing.bottom - sizing.top);
      callback_(kWindowHandle, kMessageResized, 0, nullptr);
      break;
    }
    case Kind::kSnapshot:
      // A copy, so later presents leave the snapshot unchanged.
      snapshots_.push_back({client_width_, client_height_, window_image_});
      break;
  }
}

void HeadlessBackend::SendPointer() {
  auto record = RecordFieldsOf(PointerRecord{pointer_x_, pointer_y_, buttons_, 0});
  callback_(kWindowHandle, kMessagePointer, 0, record.data());
}

void HeadlessBackend::ResizeWindowImage(std::int32_t width, std::int32_t height) {
  // The new image starts at 0 and keeps the overlapping top-left part of the old one: growing
  // 100x80 to 120x60 copies the 100x60 corner.
  std::vector<std::uint32_t> image(static_cast<std::size_t>(width) * height, 0);
  for (std::int32_t y = 0; y < std::min(height, client_height_); ++y) {
    for (std::int32_t x = 0; x < std::min(width, client_width_); ++x) {
      image[static_cast<std::size_t>(y) * width + x] = WindowPixel(x, y);
    }
  }
  window_image_ = std::move(image);
  client_width_ = width;
  client_height_ = height;
}

void HeadlessBackend::ScriptRanDry() const {
  std::fprintf(stderr,
               "headless: the script ran dry at %lld ms while the program waited for input\n",
               static_cast<long long>(now_ms_));
  // The process ends here, so a test harness sees kScriptRanDryExit rather than a hang.
  std::exit(kScriptRanDryExit);
}

}  // namespace platform::headless

// The display bridge driven by any sequence of messages, keys, reads and resizes. Oracles: a
// model of the 16-slot key queue (at most 15 codes, the newest dropped when full, a key with
// bit 0x100 read as 0 and then its low byte, emptied when the window is created) agrees with
// every ReadKey and KeyPressed; ReadKey waits only when the queue is empty; the callback answers
// 1 exactly for the codes it knows; a sizing record comes back at least 500 x 400 with its left
// and top kept; the bridge destroys only surfaces it holds and keeps the client size it read.
//
// Input: operations, each a kind byte and its values.

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <set>

#include "app/session.h"
#include "fuzz_support.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"

namespace {

using platform::Handle;

// Room for the longest record, the sizing one; shorter records use its first fields.
using Fields = platform::RecordFields<platform::SizingRecord>;

struct Message {
  std::int32_t code = 0;
  std::int32_t parameter = 0;
  Fields record{};
};

constexpr Handle kWindow = 7;
constexpr std::uint32_t kWaitKey = 'w';  // what a wait brings when nothing else is pending

// The queue as a keyboard buffer behaves.
struct KeyModel {
  std::deque<std::uint32_t> codes;

  void Put(std::uint32_t code) {
    if (codes.size() < platform::KeyQueue::kSlots - 1) codes.push_back(code);
  }
  std::uint8_t Read() {
    fuzz::Check(!codes.empty(), "ReadKey returned from an empty queue");
    std::uint32_t& code = codes.front();
    if (code & platform::kExtendedKey) {
      code &= 0xFF;
      return 0;
    }
    const auto result = static_cast<std::uint8_t>(code & 0xFF);
    codes.pop_front();
    return result;
  }
};

KeyModel model;
int resizes = 0;
void OnResize() {
  ++resizes;
}
std::int32_t OnPointer(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  return 0;
}

bool Known(std::int32_t code) {
  switch (code) {
    case platform::kMessagePaint:
    case platform::kMessageKey:
    case platform::kMessagePointer:
    case platform::kMessageClose:
    case platform::kMessageCreated:
    case platform::kMessageDestroyed:
    case platform::kMessageResized:
    case platform::kMessageSizing:
      return true;
    default:
      return false;
  }
}

// A display library whose messages come from the input: HandleMessages delivers the pending
// ones, a wait makes sure one is pending, and surfaces are only counted.
class ScriptedDisplay : public platform::headless::HeadlessBackend {
 public:
  std::deque<Message> pending;
  std::set<Handle> surfaces;
  Handle next_surface = 100;
  std::int32_t width = 640;
  std::int32_t height = 480;
  std::uint32_t modifiers = 0;
  int waits = 0;

  Handle CreateSurface(std::int32_t, std::int32_t, std::int32_t) override {
    surfaces.insert(next_surface);
    return next_surface++;
  }
  void DestroySurface(Handle surface) override {
    fuzz::Check(surfaces.erase(surface) == 1, "the bridge destroyed a surface it does not hold");
  }
  bool CopyToWindow(Handle surface, std::int32_t, std::int32_t, std::int32_t, std::int32_t, Handle,
                    std::int32_t, std::int32_t) override {
    fuzz::Check(surfaces.count(surface) == 1, "the bridge shows a surface it does not hold");
    return true;
  }
  void ClientSize(Handle, std::int32_t* w, std::int32_t* h) override {
    *w = width;
    *h = height;
  }
  void HandleMessages() override {
    while (!pending.empty()) {
      Message m = pending.front();
      pending.pop_front();
      Deliver(m);
    }
  }
  void Wait(std::int32_t) override {
    ++waits;
    if (pending.empty()) pending.push_back({platform::kMessageKey, kWaitKey, {}});
  }
  void End() override {}
  void SetWindowPointer(Handle, Handle) override {}
  std::uint32_t ModifierKeys() override { return modifiers; }

  // One message through the bridge, and what the model makes of it.
  void Deliver(Message& m) {
    const Fields sent = m.record;
    const auto& b = platform::Bridge();
    // A resize rebuilds the surface once there is a handler for it, or when there is none yet.
    const bool rebuilds = b.ResizeHandler != nullptr || b.surface == 0;
    const std::int32_t answer =
        platform::DisplayCallback(kWindow, m.code, m.parameter, m.record.data());
    fuzz::Check(answer == (Known(m.code) ? 1 : 0), "the callback answered a code wrongly");
    switch (m.code) {
      case platform::kMessageKey:
        model.Put(static_cast<std::uint32_t>(m.parameter));
        break;
      case platform::kMessageClose:
        model.Put(platform::kKeyAltX);
        break;
      case platform::kMessageCreated:
        model.codes.clear();
        break;
      case platform::kMessageSizing:
        CheckSizing(platform::ReadRecord<platform::SizingRecord>(sent.data()),
                    platform::ReadRecord<platform::SizingRecord>(m.record.data()));
        break;
      case platform::kMessageResized:
        CheckSurface();
        if (rebuilds) {
          fuzz::Check(b.surface != 0 && b.client_width == width && b.client_height == height,
                      "a resize did not rebuild the surface at the client size");
        }
        break;
      default:
        break;
    }
  }

  void CheckSurface() const {
    const auto& b = platform::Bridge();
    if (b.surface == 0) return;
    fuzz::Check(surfaces.count(b.surface) == 1, "the bridge holds a surface that is gone");
  }

  static void CheckSizing(const platform::SizingRecord& sent, const platform::SizingRecord& got) {
    fuzz::Check(got.left == sent.left && got.top == sent.top, "sizing moved the left or top edge");
    const auto check = [](std::int64_t near, std::int64_t far_sent, std::int64_t far_got,
                          std::int64_t minimum) {
      const bool small = far_sent - near < minimum;
      // Where the minimum does not fit in 32 bits the far edge stops at the largest value.
      const std::int64_t widened = std::min<std::int64_t>(near + minimum, INT32_MAX);
      fuzz::Check(far_got == (small ? widened : far_sent), "sizing kept the wrong size");
    };
    check(sent.left, sent.right, got.right, platform::kMinWindowWidth);
    check(sent.top, sent.bottom, got.bottom, platform::kMinWindowHeight);
  }
};

Message MessageFrom(fuzz::Input& in) {
  static constexpr std::int32_t kCodes[] = {platform::kMessagePaint,   platform::kMessageKey,
                                            platform::kMessagePointer, platform::kMessageClose,
                                            platform::kMessageCreated, platform::kMessageDestroyed,
                                            platform::kMessageResized, platform::kMessageSizing};
  Message m;
  const std::uint8_t pick = in.Byte();
  m.code = pick < 240 ? kCodes[pick % 8] : in.I32();
  // Key codes are mostly characters and scan codes; now and then anything.
  m.parameter = pick % 3 == 0 ? in.I32() : in.Word() & 0x1FF;
  // Four fields from the input; a sizing record's fifth says it may be written.
  for (int i = 0; i < 4; ++i) m.record[i] = in.Byte() % 4 == 0 ? in.I32() : in.I16();
  m.record[4] = 1;
  return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScriptedDisplay display;
  app::Session session(display, display);
  model = KeyModel{};
  resizes = 0;
  fuzz::Input in(data, size);
  while (!in.empty()) {
    switch (in.Byte() % 8) {
      case 0: {
        Message m = MessageFrom(in);
        display.Deliver(m);
        break;
      }
      case 1:
        display.pending.push_back(MessageFrom(in));
        break;
      case 2: {
        const std::uint32_t code = in.Byte() % 2 ? in.U32() : in.Word() & 0x1FF;
        platform::PutKey(code);
        model.Put(code);
        break;
      }
      case 3: {
        const bool empty = model.codes.empty();
        const int waits = display.waits;
        const std::uint8_t got = platform::ReadKey();
        fuzz::Check((display.waits > waits) == empty, "ReadKey waited with keys queued, or not");
        fuzz::Check(got == model.Read(), "ReadKey read another key than the queue holds");
        break;
      }
      case 4:
        platform::PumpMessages();
        fuzz::Check(platform::KeyPressed() == !model.codes.empty(),
                    "KeyPressed disagrees with the queue");
        break;
      case 5:
        platform::RegisterDisplayHandler(platform::kHandlerResize,
                                         in.Byte() % 2 ? OnResize : nullptr);
        platform::RegisterDisplayHandler(platform::kHandlerPointer,
                                         in.Byte() % 2 ? OnPointer : nullptr);
        break;
      case 6:
        display.width = in.I16();
        display.height = in.I16();
        break;
      default: {
        display.modifiers = in.U32();
        const std::uint32_t mask = in.U32();
        fuzz::Check(platform::ModifierDown(mask) == ((display.modifiers & mask) != 0),
                    "ModifierDown disagrees with the modifier keys");
        break;
      }
    }
    const auto& b = platform::Bridge();
    fuzz::Check(b.keys.read >= 0 && b.keys.read < platform::KeyQueue::kSlots && b.keys.write >= 0 &&
                    b.keys.write < platform::KeyQueue::kSlots,
                "a key queue index left the slots");
    display.CheckSurface();
  }
  return 0;
}

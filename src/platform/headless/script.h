#pragma once

// A script of timed input for the headless window: pointer moves, presses and releases, wheel
// turns, keys, modifier changes, the close request and resizes, and snapshots of what the window
// shows at a moment (for tests that look at a screen while the program is inside a loop). Times are
// virtual milliseconds; each event is placed at the script's time cursor, which Wait moves on.

#include <cstdint>
#include <vector>

namespace platform::headless {

struct ScriptEvent {
  enum class Kind {
    kMove,
    kPress,
    kRelease,
    kKey,
    kModifiers,
    kClose,
    kResize,
    kSnapshot,
    kWheel,
    kCharacter
  };
  Kind kind = Kind::kMove;
  std::int64_t at_ms = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
};

class Script {
 public:
  Script& Wait(std::int64_t ms);
  Script& Move(std::int32_t x, std::int32_t y);
  Script& Press(std::int32_t buttons = 1);
  Script& Release(std::int32_t buttons = 1);
  // Move there, press, hold for 60 ms, release, then rest 300 ms.
  Script& Click(std::int32_t x, std::int32_t y);
  Script& Key(std::uint32_t code);
  // A character beyond Latin-1 typed, as the window system's text input brings it.
  Script& Character(char32_t character);
  Script& Modifiers(std::uint32_t bits);
  Script& Close();
  // Turns the wheel where the pointer is: positive notches away from the user (up).
  Script& Wheel(std::int32_t notches);
  Script& Resize(std::int32_t width, std::int32_t height);
  // Keeps a copy of the window image when the program takes this event in.
  Script& Snapshot();

  const std::vector<ScriptEvent>& events() const { return events_; }

 private:
  Script& Add(ScriptEvent::Kind kind, std::int32_t a = 0, std::int32_t b = 0);

  std::int64_t cursor_ms_ = 0;
  std::vector<ScriptEvent> events_;
};

}  // namespace platform::headless

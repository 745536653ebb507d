/*
 * Builds a list of timed input events through chained calls. Each event method appends an event
 * stamped with the cursor's current time, and only Wait moves the cursor. Events added with no
 * Wait between them share one time. HeadlessBackend delivers them in list order.
 */
#include "platform/headless/script.h"

namespace platform::headless {

Script& Script::Add(ScriptEvent::Kind kind, std::int32_t a, std::int32_t b) {
  // a and b carry the kind's data: x and y for a move, width and height for a resize, and
  // otherwise a button mask, key code, character, modifier bits or notch count in a.
  events_.push_back({kind, cursor_ms_, a, b});
  return *this;
}

Script& Script::Wait(std::int64_t ms) {
  cursor_ms_ += ms;
  return *this;
}

Script& Script::Move(std::int32_t x, std::int32_t y) {
  return Add(ScriptEvent::Kind::kMove, x, y);
}

Script& Script::Press(std::int32_t buttons) {
  return Add(ScriptEvent::Kind::kPress, buttons);
}

Script& Script::Release(std::int32_t buttons) {
  return Add(ScriptEvent::Kind::kRelease, buttons);
}

Script& Script::Click(std::int32_t x, std::int32_t y) {
  // Starting with the cursor at 0: the move and the press at 0, the release at 60, and the cursor
  // left at 360 for the next event.
  return Move(x, y).Press().Wait(60).Release().Wait(300);
}

Script& Script::Key(std::uint32_t code) {
  return Add(ScriptEvent::Kind::kKey, static_cast<std::int32_t>(code));
}

Script& Script::Character(char32_t character) {
  return Add(ScriptEvent::Kind::kCharacter, static_cast<std::int32_t>(character));
}

Script& Script::Modifiers(std::uint32_t bits) {
  return Add(ScriptEvent::Kind::kModifiers, static_cast<std::int32_t>(bits));
}

Script& Script::Close() {
  return Add(ScriptEvent::Kind::kClose);
}

Script& Script::Wheel(std::int32_t notches) {
  return Add(ScriptEvent::Kind::kWheel, notches);
}

Script& Script::Resize(std::int32_t width, std::int32_t height) {
  return Add(ScriptEvent::Kind::kResize, width, height);
}

Script& Script::Snapshot() {
  return Add(ScriptEvent::Kind::kSnapshot);
}

}  // namespace platform::headless

#pragma once

// What a screen reader is shown of the toolkit: a frame per open window, each holding an object
// per shown control with its role, name, states, value, text and rectangle, read from the same
// control lists, by the same walk, that painting and dispatch use. A tree is a snapshot: taken
// when the program is about to wait, compared with the one before (access_events.h), and read by
// the bus adapter in between. Nothing here knows the bus.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/rect.h"
#include "gui/window_table.h"

namespace accessibility {

enum class Role : std::uint8_t {
  kFrame,
  kAlert,
  kPushButton,
  kCheckBox,
  kRadioButton,
  kText,
  kLabel,
  kScrollBar,
  kPageTabList,
  kPageTab,
  kImage,
  kProgressBar,
  kWindow,  // an open pop-up list's own
  kList,
  kListItem,
};

// State bits.
inline constexpr std::uint32_t kEnabled = 0x01;  // also "sensitive"
inline constexpr std::uint32_t kFocusable = 0x02;
inline constexpr std::uint32_t kFocused = 0x04;
inline constexpr std::uint32_t kCheckable = 0x08;
inline constexpr std::uint32_t kChecked = 0x10;
inline constexpr std::uint32_t kShowing = 0x20;  // also "visible"
inline constexpr std::uint32_t kEditable = 0x40;
inline constexpr std::uint32_t kMultiLine = 0x80;
inline constexpr std::uint32_t kActive = 0x100;  // a frame: the window with the keyboard
inline constexpr std::uint32_t kSelected = 0x200;

enum class Action : std::uint8_t { kNone, kClick, kToggle, kPress };

struct Value {
  double minimum = 0;
  double maximum = 0;
  double current = 0;
  bool operator==(const Value&) const = default;
};

// One object. Its key stays the same while its record does: the window id and the record's
// place in the list (0 for the frame itself).
struct Node {
  std::uint32_t key = 0;
  Role role = Role::kLabel;
  std::string name;         // UTF-8, without control codes
  std::string description;  // the control's hint, if it has one
  char mnemonic = 0;        // the underlined letter; 0 for none
  std::uint32_t states = 0;
  base::Rect extents;  // surface pixels, inclusive
  std::optional<Value> value;
  std::string text;  // the Text interface's contents (UTF-8)
  std::int32_t caret = -1;
  Action action = Action::kNone;
  std::vector<Node> children;
  bool operator==(const Node&) const = default;
};

struct Tree {
  std::vector<Node> frames;  // in front-to-back order: open pop-up lists first
};

inline std::uint32_t NodeKey(gui::WindowId window, std::int32_t position) {
  return static_cast<std::uint32_t>(window) << 16 | static_cast<std::uint32_t>(position);
}
// Open pop-up lists hold no window of the table; they are counted on from past its last id.
inline constexpr gui::WindowId kFirstPopupId = gui::kMaxWindows + 1;

inline gui::WindowId WindowOfKey(std::uint32_t key) {
  return static_cast<gui::WindowId>(key >> 16);
}

// The tree as the toolkit stands now.
Tree BuildTree();

// The object with this key, or null.
const Node* FindNode(const Tree& tree, std::uint32_t key);

// The text a control shows, without its control codes, in UTF-8; the letter marked as
// underlined, if one is, goes to mnemonic.
std::string PlainText(std::string_view text, char* mnemonic = nullptr);

const char* RoleName(Role role);

}  // namespace accessibility

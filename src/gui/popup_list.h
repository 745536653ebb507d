#pragma once

// The pop-up choice list: a modal list that opens at a point, follows the pointer with a
// highlight and the highlighted entry's hint in the status bar, opens cascading sub-lists,
// scrolls when it is too long, and closes on a choice or a cancel, putting back the screen it
// covered. The list's entries are a ChoiceList (choice_list.h).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/rect.h"
#include "base/str255.h"
#include "gui/window_table.h"

namespace gui {

struct PopupLevel;  // one open list, while PopupList runs

struct PopupState {
  std::int16_t PopupSelection = 0;  // the last choice; 0 = none
  std::int16_t PopupMaxHeight = 0;  // 0 = no limit
  bool PopupShadow = true;
  bool PopupAnimation = true;
  // The list that closed last and its first visible entry: a scrollable list opened again
  // shows the same entries.
  const std::uint8_t* remembered_list = nullptr;
  std::int32_t remembered_first = 1;
  PopupLevel* scrolling = nullptr;      // the list whose scroll bar is being worked
  std::vector<const PopupLevel*> open;  // the lists open now, outermost first
};

PopupState& Popup();

// Opens the list with its top-left corner at (x, y) and waits until it closes. choice and
// PopupSelection get the entry number (1 = the first entry; base + number for an entry of a
// sub-list) or 0 when the list was cancelled. A nonzero width is the list's own (its sub-lists
// measure theirs); 0 measures the entries.
std::int16_t PopupList(std::int32_t x, std::int32_t y, const std::uint8_t* list,
                       std::int16_t& choice, std::int32_t width = 0);

// What an open list shows, for a screen reader: its place, and each entry in view with its text
// (without hint and shortcut), its row and whether it can be chosen; separators are left out.
struct PopupEntryView {
  std::int32_t number = 0;  // 1 = the list's first entry
  base::Str255 text;
  base::Rect row;
  bool selectable = false;
  bool highlighted = false;
};
struct PopupListView {
  base::Rect list;
  std::vector<PopupEntryView> entries;
};
std::vector<PopupListView> OpenPopupLists();

// The text of entry n (1-based): for an entry that opens a sub-list, "#" followed by the
// sub-list's address and the base, as raw bytes. Empty when the list has no such entry.
base::Str255 ChoiceText(const std::uint8_t* list, std::int32_t n);

}  // namespace gui

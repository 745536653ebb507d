/*
 * Builds the accessibility tree from the toolkit's visible windows and open popup lists. BuildTree
 * orders the windows front to back and puts each open list before them as a window of its own.
 * FrameOf walks each window's controls and turns each one into a node through NodeOf. After the
 * walk, labels and hints are matched to the nodes they name or describe, and the frame's
 * description is taken from its labels. Measuring a label borrows the shared current font and puts
 * it back.
 */
#include "accessibility/access_tree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "accessibility/access_state.h"
#include "base/text_conversions.h"
#include "gui/control_walker.h"
#include "gui/keyboard_focus.h"
#include "gui/popup_list.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "platform/latin1.h"

namespace accessibility {
namespace {

using gui::ControlKind;
using gui::ControlView;
namespace payload = gui::payload;

// The page tab list has no record of its own: it takes its first tab's key with this bit, which
// no list position reaches.
constexpr std::uint32_t kTabListBit = 0x8000;
// An open list's items are keyed by their entry numbers; the list itself by this.
constexpr std::int32_t kListPosition = 0x7FFF;
// A field's name is the label just above it, starting where it starts.
constexpr std::int32_t kLabelAboveRows = 20;
constexpr std::int32_t kLabelAboveColumns = 10;

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so the two bytes of an é
// count as one.
std::int32_t Utf8Length(std::string_view text) {
  return static_cast<std::int32_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

template <class Proc>
std::uintptr_t ProcedureField(const ControlView& c, std::int32_t offset) {
  // Turns the address of the procedure stored at offset into an integer, so it can be matched
  // against Description::what.
  return reinterpret_cast<std::uintptr_t>(gui::ReadPointer<std::remove_pointer_t<Proc>>(c, offset));
}

// The enabled state as the control paints it: a state button's procedure may grey it.
bool Enabled(const ControlView& c) {
  // The state procedure works on this local copy, so the control's own flags are left as they are.
  std::uint16_t flags = c.flags;
  if (c.kind == ControlKind::StateButton) {
    const auto state = gui::ReadPointer<std::remove_pointer_t<gui::StateProc>>(
        c, gui::AfterText(c, payload::kButtonCaption));
    if (state != nullptr) state(flags);
  }
  return (flags & gui::FLAG_DISABLED) == 0;
}

// Where a label's text lies: its width measured in its own font and moved as it is painted.
base::Rect LabelExtents(const ControlView& c, const base::Str255& text) {
  gui::TextState& t = gui::Text();
  const std::int32_t font_before = t.CurrentFont;
  // The font comes from the label's flags. The previous font is put back right after measuring,
  // because drawing reads the same shared state.
  t.CurrentFont = (c.flags & gui::kLabelBold) + ((c.flags & gui::kLabelFontPlus2) ? 2 : 0);
  const std::int32_t width = gui::MeasureText(text);
  t.CurrentFont = font_before;
  std::int32_t x = c.rect.x1;
  // A right-aligned label ends at x1 and a centred one straddles it. With x1 = 100 and width 40,
  // right-aligned spans 61..100 and centred spans 80..119.
  if (c.flags & gui::kLabelRightAligned) x = x - width + 1;
  if (c.flags & gui::kLabelCentred) x = x - width / 2;
  // An empty text still gets a rectangle one pixel wide; the height is one line.
  return {x, c.rect.y1, x + std::max(width, 1) - 1, c.rect.y1 + gui::kLinePitch - 1};
}

std::string FieldText(const ControlView& c) {
  const std::int32_t at = payload::kFieldVariable;
  // The flags choose how the variable is read. If several numeric flags are set, the last one
  // tested wins; with none, the text is empty.
  if (c.flags & gui::kEditText) {
    return platform::HostPath(gui::ReadPointer<const base::Str255>(c, at)->view());
  }
  base::Str255 text;
  if (c.flags & gui::kEditInt16)
    text = base::IntToText(*gui::ReadPointer<const std::int16_t>(c, at));
  if (c.flags & gui::kEditInt32)
    text = base::IntToText(*gui::ReadPointer<const std::int32_t>(c, at));
  if (c.flags & gui::kEditReal1) text = base::RealToText1(*gui::ReadPointer<const double>(c, at));
  if (c.flags & gui::kEditReal2) text = base::RealToText2(*gui::ReadPointer<const double>(c, at));
  if (c.flags & gui::kEditByte)
    text = base::IntToText(*gui::ReadPointer<const std::uint8_t>(c, at));
  return std::string(text.view());
}

std::string TextBlockText(const std::uint8_t* block) {
  if (block == nullptr) return {};
  // The block opens with a 32-bit size that counts those four bytes too. It is read with memcpy,
  // which needs no alignment. A size below 4 gives an empty text.
  std::uint32_t size = 0;
  std::memcpy(&size, block, sizeof size);
  if (size < 4) return {};
  // Lines end as the file ended them (CR, LF or both); a reader is given plain line feeds.
  const std::string_view bytes(reinterpret_cast<const char*>(block + 4), size - 4);
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r') {
      text += bytes[i];
      continue;
    }
    // Both CR LF and a lone CR become one LF: "a\r\nb\rc" gives "a\nb\nc".
    text += '\n';
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
  }
  return platform::Latin1ToUtf8(text);
}

void SetText(Node& node, std::string text) {
  node.text = std::move(text);
  // Puts the caret after the last character, counted in code points rather than bytes.
  node.caret = Utf8Length(node.text);
}

// The object of one control, or none for a control that is only decoration or that the
// application said nothing about.
std::optional<Node> NodeOf(const ControlView& c, const gui::WindowRecord&) {
  // Each object starts with the control's rectangle, marked showing and enabled as painted. The
  // cases below add the role, the name and the states of each kind.
  Node node;
  node.extents = c.rect;
  node.states = kShowing | (Enabled(c) ? kEnabled : 0);
  if (gui::Focusable(c)) node.states |= kFocusable;
  switch (c.kind) {
    case ControlKind::Label: {
      const base::Str255 text = gui::ReadText(c, payload::kLabelText);
      node.role = Role::kLabel;
      node.name = PlainText(text.view());
      // A label with nothing visible is left out, so it is neither spoken nor used to name a
      // field.
      if (node.name.empty()) return std::nullopt;
      // The label's rectangle becomes its text's own, so naming the fields below measures from
      // where the text is painted.
      node.extents = LabelExtents(c, text);
      return node;
    }
    case ControlKind::ResultButton:
    case ControlKind::Button:
    case ControlKind::StateButton: {
      // A result button keeps its caption at a different offset from the other buttons.
      const std::int32_t caption =
          c.kind == ControlKind::ResultButton ? payload::kResultCaption : payload::kButtonCaption;
      node.role = Role::kPushButton;
      node.name = PlainText(gui::ReadText(c, caption).view(), &node.mnemonic);
      node.action = Action::kClick;
      return node;
    }
    case ControlKind::EditField: {
      // A disabled field without text is only a sunken border (around a picture, say).
      const bool disabled = (c.flags & gui::FLAG_DISABLED) != 0;
      std::string text = FieldText(c);
      if (disabled && text.empty()) return std::nullopt;
      node.role = Role::kText;
      if (!disabled) node.states |= kEditable;
      SetText(node, std::move(text));
      return node;
    }
    case ControlKind::CheckBox: {
      node.role = Role::kCheckBox;
      node.name = PlainText(gui::ReadText(c, payload::kCheckText).view(), &node.mnemonic);
      node.states |= kCheckable;
      if (*gui::ReadPointer<const std::uint8_t>(c, payload::kCheckVariable) != 0) {
        node.states |= kChecked;
      }
      node.action = Action::kToggle;
      return node;
    }
    case ControlKind::RadioButton: {
      node.role = Role::kRadioButton;
      node.name = PlainText(gui::ReadText(c, payload::kRadioText).view(), &node.mnemonic);
      node.states |= kCheckable;
      // The button is checked when the shared variable holds this button's own value.
      if (*gui::ReadPointer<const std::int16_t>(c, payload::kRadioVariable) ==
          gui::ReadI16(c, payload::kRadioValue)) {
        node.states |= kChecked;
      }
      node.action = Action::kClick;
      return node;
    }
    case ControlKind::ScrollBar: {
      node.role = Role::kScrollBar;
      node.value = Value{
          static_cast<double>(gui::ReadI16(c, payload::kScrollMinimum)),
          static_cast<double>(*gui::ReadPointer<const std::int32_t>(c, payload::kScrollMaximum)),
          static_cast<double>(*gui::ReadPointer<const std::int32_t>(c, payload::kScrollPosition))};
      // Keeps the maximum from falling below the minimum: a minimum of 10 with a maximum of 5
      // gives the range 10..10.
      node.value->maximum = std::max(node.value->maximum, node.value->minimum);
      return node;
    }
    case ControlKind::TextView: {
      node.role = Role::kText;
      node.states |= kMultiLine;
      SetText(node, TextBlockText(gui::ReadPointer<const std::uint8_t>(c, payload::kViewBlock)));
      // SetText put the caret at the end; a text view's caret goes back to the start.
      node.caret = 0;
      return node;
    }
    case ControlKind::Image: {
      // Looked up by the image block's address, the same key DescribeImage stores, so an image
      // nobody described gets no object.
      const Description* said = DescriptionOf(reinterpret_cast<std::uintptr_t>(
          gui::ReadPointer<const std::uint8_t>(c, payload::kImageBlock)));
      if (said == nullptr) return std::nullopt;
      node.role = said->role;
      node.name = said->name;
      return node;
    }
    case ControlKind::PaintArea: {
      const Description* said =
          DescriptionOf(ProcedureField<gui::PaintAreaProc>(c, payload::kProcedure));
      if (said == nullptr) return std::nullopt;
      node.role = said->role;
      node.name = said->name;
      // The procedure is called on each build, so the value is whatever it returns at that moment,
      // on a 0..100 scale.
      if (said->percent != nullptr) node.value = Value{0, 100, said->percent()};
      return node;
    }
    default:
      return std::nullopt;
  }
}

// Labels name the fields below them, hints describe the controls they cover.
void NameFromSurroundings(Node& frame,
                          const std::vector<std::pair<base::Rect, std::string>>& hints) {
  for (Node& node : frame.children) {
    // A hint whose rectangle equals the node's exactly sets its description; a later hint
    // overrides an earlier one.
    for (const auto& [rect, text] : hints) {
      if (rect == node.extents) node.description = text;
    }
    if (node.role != Role::kText || !node.name.empty() || (node.states & kMultiLine)) continue;
    // The last label that fits names the field: its bottom must be 1 to 20 rows above the field's
    // top, and its left edge within 10 columns. A label bottom of 50 and a field top of 60 give 10
    // rows, close enough.
    for (const Node& label : frame.children) {
      if (label.role != Role::kLabel) continue;
      const std::int32_t rows = node.extents.y1 - label.extents.y2;
      if (rows > 0 && rows <= kLabelAboveRows &&
          std::abs(label.extents.x1 - node.extents.x1) <= kLabelAboveColumns) {
        node.name = label.name;
      }
    }
  }
}

Node FrameOf(gui::WindowId id) {
  const gui::WindowRecord& w = gui::Window(id);
  Node frame;
  frame.key = NodeKey(id, 0);
  frame.role = Role::kFrame;
  frame.name = PlainText(w.title.view());
  frame.extents = w.rect;
  frame.states = kEnabled | kShowing | (gui::Windows().ActiveWindow == id ? kActive : 0);

  std::vector<std::pair<base::Rect, std::string>> hints;
  std::optional<std::size_t> tabs;  // where the page tab list is among the children
  // The walk covers the client area, and the children follow the order in which NextControl yields
  // the controls.
  gui::ControlWalk walk = gui::StartWalk(w, gui::ClientArea(w.rect, w.flags));
  ControlView c;
  while (gui::NextControl(walk, c)) {
    if (c.kind == ControlKind::Page) {
      // With the pages hidden, page records give no tabs at all.
      if (w.flags & gui::WIN_PAGES_HIDDEN) continue;
      // The first page creates the tab list at this point among the children. Its index is kept,
      // so later tabs join the list even when other controls come in between.
      if (!tabs) {
        Node list;
        list.key = NodeKey(id, c.position) | kTabListBit;
        list.role = Role::kPageTabList;
        list.states = kEnabled | kShowing;
        list.extents = frame.extents;
        tabs = frame.children.size();
        frame.children.push_back(std::move(list));
      }
      Node tab;
      tab.key = NodeKey(id, c.position);
      tab.role = Role::kPageTab;
      tab.name = PlainText(gui::ReadText(c, payload::kPageCaption).view(), &tab.mnemonic);
      tab.states = kEnabled | kShowing | (c.page_shown ? kSelected : 0);
      tab.extents = c.rect;
      frame.children[*tabs].children.push_back(std::move(tab));
      continue;
    }
    if (c.kind == ControlKind::Hint) {
      // Hints become no objects of their own; they are kept to describe the controls they cover
      // once the walk is done.
      hints.emplace_back(c.rect, PlainText(gui::ReadText(c, payload::kHintText).view()));
      continue;
    }
    // The message box's answers are its result buttons, and no other window has them.
    if (c.kind == ControlKind::ResultButton) frame.role = Role::kAlert;
    std::optional<Node> node = NodeOf(c, w);
    if (!node) continue;
    // Each object is keyed by NodeKey of its window and position; these are the keys Differences
    // matches between builds.
    node->key = NodeKey(id, c.position);
    const gui::FocusState& focus = gui::Focus();
    // The focused state comes from the toolkit's focus record, matched by window and position.
    if (focus.window == id && focus.position == c.position) node->states |= kFocused;
    frame.children.push_back(std::move(*node));
  }
  NameFromSurroundings(frame, hints);
  // What a reader says on arriving: the alert's message, or the page's first line.
  for (const Node& node : frame.children) {
    if (node.role != Role::kLabel) continue;
    if (!frame.description.empty()) frame.description += frame.role == Role::kAlert ? " " : "";
    if (frame.role == Role::kAlert || frame.description.empty()) frame.description += node.name;
    if (frame.role != Role::kAlert) break;
  }
  return frame;
}

// An open list: a window holding the list, whose items are pressed as the pointer would press
// them. The innermost list is the last opened, and in front.
Node PopupFrameOf(const gui::PopupListView& view, gui::WindowId id) {
  Node frame;
  frame.key = NodeKey(id, 0);
  frame.role = Role::kWindow;
  frame.extents = view.list;
  frame.states = kEnabled | kShowing | kActive;
  Node list;
  // The frame sits at position 0, the list at kListPosition and each item at its entry number, so
  // none of them collide within the id.
  list.key = NodeKey(id, kListPosition);
  list.role = Role::kList;
  list.extents = view.list;
  list.states = kEnabled | kShowing;
  for (const gui::PopupEntryView& entry : view.entries) {
    Node item;
    item.key = NodeKey(id, entry.number);
    item.role = Role::kListItem;
    item.name = PlainText(entry.text.view());
    item.extents = entry.row;
    item.states =
        kShowing | (entry.selectable ? kEnabled : 0) | (entry.highlighted ? kSelected : 0);
    // An item that cannot be chosen is neither enabled nor given an action.
    if (entry.selectable) item.action = Action::kPress;
    list.children.push_back(std::move(item));
  }
  frame.children.push_back(std::move(list));
  return frame;
}

}  // namespace

Tree BuildTree() {
  std::vector<gui::WindowId> ids;
  // Window ids run from 1 to kMaxWindows; hidden windows and reserved records are skipped.
  for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    if (gui::IsVisible(id) && !gui::IsReservedRecord(id)) ids.push_back(id);
  }
  // The sort is stable, so windows that IsInFront does not order apart keep their id order.
  std::stable_sort(ids.begin(), ids.end(), [](gui::WindowId a, gui::WindowId b) {
    return gui::IsInFront(gui::Window(a), gui::Window(b));
  });
  Tree tree;
  const std::vector<gui::PopupListView> popups = gui::OpenPopupLists();
  // Lists are added last-opened first, so the innermost is the front frame. Each takes
  // kFirstPopupId plus its place in opening order as its id.
  for (std::size_t i = popups.size(); i-- > 0;) {
    tree.frames.push_back(PopupFrameOf(popups[i], static_cast<gui::WindowId>(kFirstPopupId + i)));
  }
  for (const gui::WindowId id : ids) tree.frames.push_back(FrameOf(id));
  // A message box in front takes every key and press until it is answered: it is the active
  // window then, whichever window the table last activated.
  // An open list, too, has them until it closes.
  if (!tree.frames.empty() &&
      (tree.frames.front().role == Role::kAlert || tree.frames.front().role == Role::kWindow)) {
    // Clearing every frame first leaves exactly one active frame, the front one.
    for (Node& frame : tree.frames) frame.states &= ~kActive;
    tree.frames.front().states |= kActive;
  }
  return tree;
}

namespace {

const Node* FindIn(const std::vector<Node>& nodes, std::uint32_t key) {
  // Depth first, each node before its children, returning the first match.
  for (const Node& node : nodes) {
    if (node.key == key) return &node;
    if (const Node* found = FindIn(node.children, key)) return found;
  }
  return nullptr;
}

}  // namespace

const Node* FindNode(const Tree& tree, std::uint32_t key) {
  return FindIn(tree.frames, key);
}

std::string PlainText(std::string_view text, char* mnemonic) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    // The underline code marks the character just before it: "S", the code, then "ave" gives the
    // mnemonic 'S'. A code at the very start marks nothing, and a later code overrides an earlier
    // one.
    if (code == gui::kCodeUnderline) {
      if (mnemonic != nullptr && !plain.empty()) *mnemonic = plain.back();
      continue;
    }
    // A tab code and its column byte become one space, which is never doubled and never leads the
    // text.
    if (code == gui::kCodeTab) {
      ++i;  // its column byte
      if (!plain.empty() && plain.back() != ' ') plain += ' ';
      continue;
    }
    // Any other control code is dropped.
    if (code < 32) continue;
    plain += text[i];
  }
  // Spaces that only placed the text say nothing.
  const std::size_t first = plain.find_first_not_of(' ');
  const std::size_t last = plain.find_last_not_of(' ');
  // "  OK " becomes "OK", and a text made only of spaces becomes empty.
  plain = first == std::string::npos ? std::string() : plain.substr(first, last - first + 1);
  return platform::HostPath(plain);
}

const char* RoleName(Role role) {
  switch (role) {
    case Role::kFrame:
      return "frame";
    case Role::kAlert:
      return "alert";
    case Role::kPushButton:
      return "push button";
    case Role::kCheckBox:
      return "check box";
    case Role::kRadioButton:
      return "radio button";
    case Role::kText:
      return "text";
    case Role::kLabel:
      return "label";
    case Role::kScrollBar:
      return "scroll bar";
    case Role::kPageTabList:
      return "page tab list";
    case Role::kPageTab:
      return "page tab";
    case Role::kImage:
      return "image";
    case Role::kProgressBar:
      return "progress bar";
    case Role::kWindow:
      return "window";
    case Role::kList:
      return "list";
    case Role::kListItem:
      return "list item";
  }
  // Reached only for a value outside the listed roles.
  return "unknown";
}

}  // namespace accessibility

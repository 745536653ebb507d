// The interfaces beyond AtkObject's own: where an object is (Component), what it does
// (Action), how full it is (Value) and what it holds (Text), all read from its node.

#include <algorithm>
#include <string>

#include "accessibility/atk/atk_state.h"
#include "input/injected_clicks.h"

namespace accessibility::atk {
namespace {

const Node* NodeOf(gpointer object) {
  return NodeOfObject(ATK_OBJECT(object));
}

// [SECTION] Component

void GetExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                AtkCoordType coordinates) {
  *x = *y = *width = *height = -1;
  const Node* node = NodeOf(component);
  std::int32_t origin_x = 0, origin_y = 0, scale = 1;
  if (node == nullptr || Adapter().placement == nullptr ||
      !Adapter().placement(origin_x, origin_y, scale)) {
    return;
  }
  base::Rect r = node->extents;
  if (coordinates == ATK_XY_PARENT) {
    if (const Node* parent = NodeOfObject(atk_object_get_parent(ATK_OBJECT(component)))) {
      r.x1 -= parent->extents.x1;
      r.y1 -= parent->extents.y1;
    }
    origin_x = origin_y = 0;
  } else if (coordinates == ATK_XY_WINDOW) {
    origin_x = origin_y = 0;
  }
  *x = origin_x + r.x1 * scale;
  *y = origin_y + r.y1 * scale;
  *width = node->extents.width() * scale;
  *height = node->extents.height() * scale;
}

void InitComponent(gpointer iface) {
  static_cast<AtkComponentIface*>(iface)->get_extents = GetExtents;
}

// [SECTION] Action

const gchar* ActionName(AtkAction* action, gint index) {
  const Node* node = NodeOf(action);
  if (node == nullptr || index != 0) return nullptr;
  switch (node->action) {
    case Action::kClick:
      return "click";
    case Action::kToggle:
      return "toggle";
    case Action::kPress:
      return "press";
    case Action::kNone:
      return nullptr;
  }
  return nullptr;
}

gint ActionCount(AtkAction* action) {
  const Node* node = NodeOf(action);
  return node != nullptr && node->action != Action::kNone ? 1 : 0;
}

// The request only queues the click: the loop that waits performs it as the mouse's, after the
// bus's call has returned, so a modal loop or a press being tracked is never entered from here.
gboolean DoAction(AtkAction* action, gint index) {
  const Node* node = NodeOf(action);
  if (node == nullptr || index != 0 || node->action == Action::kNone ||
      !(node->states & kEnabled)) {
    return FALSE;
  }
  const base::Rect& r = node->extents;
  input::InjectClick(r.x1 + (r.x2 - r.x1) / 2, r.y1 + (r.y2 - r.y1) / 2);
  return TRUE;
}

const gchar* ActionKeybinding(AtkAction* action, gint index) {
  const Node* node = NodeOf(action);
  if (node == nullptr || index != 0 || node->mnemonic == 0) return nullptr;
  static std::string binding;
  binding = std::string(1, node->mnemonic);
  return binding.c_str();
}

void InitAction(gpointer iface) {
  auto* i = static_cast<AtkActionIface*>(iface);
  i->do_action = DoAction;
  i->get_n_actions = ActionCount;
  i->get_name = ActionName;
  i->get_localized_name = ActionName;
  i->get_keybinding = ActionKeybinding;
}

// [SECTION] Value

Value ValueOf(gpointer object) {
  const Node* node = NodeOf(object);
  return node != nullptr && node->value ? *node->value : Value{};
}

void SetDouble(GValue* value, double d) {
  g_value_init(value, G_TYPE_DOUBLE);
  g_value_set_double(value, d);
}

void CurrentValue(AtkValue* object, GValue* value) {
  SetDouble(value, ValueOf(object).current);
}
void MaximumValue(AtkValue* object, GValue* value) {
  SetDouble(value, ValueOf(object).maximum);
}
void MinimumValue(AtkValue* object, GValue* value) {
  SetDouble(value, ValueOf(object).minimum);
}

void ValueAndText(AtkValue* object, gdouble* value, gchar** text) {
  *value = ValueOf(object).current;
  if (text != nullptr) *text = nullptr;
}

AtkRange* Range(AtkValue* object) {
  const Value v = ValueOf(object);
  return atk_range_new(v.minimum, v.maximum, nullptr);
}

void InitValue(gpointer iface) {
  auto* i = static_cast<AtkValueIface*>(iface);
  i->get_current_value = CurrentValue;
  i->get_maximum_value = MaximumValue;
  i->get_minimum_value = MinimumValue;
  i->get_value_and_text = ValueAndText;
  i->get_range = Range;
}

// [SECTION] Text

const std::string& TextOf(gpointer object) {
  static const std::string none;
  const Node* node = NodeOf(object);
  return node != nullptr ? node->text : none;
}

gint CharacterCount(AtkText* text) {
  const std::string& t = TextOf(text);
  return static_cast<gint>(g_utf8_strlen(t.c_str(), static_cast<gssize>(t.size())));
}

gchar* GetText(AtkText* text, gint start, gint end) {
  const std::string& t = TextOf(text);
  const gint count = CharacterCount(text);
  if (end < 0 || end > count) end = count;
  if (start < 0) start = 0;
  if (start > end) start = end;
  return g_utf8_substring(t.c_str(), start, end);
}

gunichar CharacterAt(AtkText* text, gint offset) {
  const std::string& t = TextOf(text);
  if (offset < 0 || offset >= CharacterCount(text)) return 0;
  return g_utf8_get_char(g_utf8_offset_to_pointer(t.c_str(), offset));
}

gint CaretOffset(AtkText* text) {
  const Node* node = NodeOf(text);
  return node != nullptr ? node->caret : -1;
}

// The character at `offset`, or nothing at the end of the text.
gchar* CharacterAround(const std::string& t, gint offset, gint count, gint* start, gint* end) {
  *start = std::clamp(offset, 0, count);
  *end = std::min(*start + 1, count);
  return g_utf8_substring(t.c_str(), *start, *end);
}

// The line that holds `offset`, its line feed included. A line feed is one byte that no UTF-8
// sequence holds, so the line is found among the bytes, in one pass however long the licence.
gchar* LineAround(const std::string& t, gint offset, gint count, gint* start, gint* end) {
  offset = std::clamp(offset, 0, count);
  const auto at = static_cast<std::size_t>(g_utf8_offset_to_pointer(t.c_str(), offset) - t.c_str());
  const std::size_t feed_before = at == 0 ? std::string::npos : t.rfind('\n', at - 1);
  const std::size_t first = feed_before == std::string::npos ? 0 : feed_before + 1;
  const std::size_t feed_after = t.find('\n', at);
  const std::size_t last = feed_after == std::string::npos ? t.size() : feed_after + 1;
  const char* line = t.c_str() + first;
  *start = static_cast<gint>(g_utf8_pointer_to_offset(t.c_str(), line));
  *end = *start + static_cast<gint>(g_utf8_strlen(line, static_cast<gssize>(last - first)));
  return g_strndup(line, last - first);
}

// Readers ask by character or by line (the field is one line, the licence the lines it holds);
// a word or a sentence is answered with its line. Both the current way of asking and the older
// one, which many readers still use, are answered.
gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                gint* end) {
  const std::string& t = TextOf(text);
  const gint count = CharacterCount(text);
  return granularity == ATK_TEXT_GRANULARITY_CHAR ? CharacterAround(t, offset, count, start, end)
                                                  : LineAround(t, offset, count, start, end);
}

gchar* TextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
  return StringAt(
      text, offset,
      boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE,
      start, end);
}

void InitText(gpointer iface) {
  auto* i = static_cast<AtkTextIface*>(iface);
  i->get_text = GetText;
  i->get_character_count = CharacterCount;
  i->get_character_at_offset = CharacterAt;
  i->get_caret_offset = CaretOffset;
  i->get_string_at_offset = StringAt;
  i->get_text_at_offset = TextAt;
}

}  // namespace

void ComponentInit(gpointer iface, gpointer) {
  InitComponent(iface);
}
void ActionInit(gpointer iface, gpointer) {
  InitAction(iface);
}
void ValueInit(gpointer iface, gpointer) {
  InitValue(iface);
}
void TextInit(gpointer iface, gpointer) {
  InitText(iface);
}

}  // namespace accessibility::atk

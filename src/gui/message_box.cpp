#include "gui/message_box.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/dispatch.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/redraw.h"
#include "gui/skin_images.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "input/pointer.h"
#include "input/waiting.h"
#include "platform/display_bridge.h"

namespace gui {
namespace {

constexpr std::int32_t kSideRoom = 50;  // icon column and margins beside the widest line
constexpr std::int32_t kFrameAndButtons = 57;
constexpr std::int32_t kTextLeft = 35;
constexpr std::int32_t kTextTop = 12;
constexpr std::int32_t kButtonsBelowText = 14;
constexpr std::int32_t kButtonHalfSpan = 60;  // from the middle to a button's far edge
constexpr std::int32_t kButtonGap = 2;        // from the middle to a button's near edge
constexpr std::int32_t kButtonHeight = 17;
constexpr std::int16_t kIconInset = 5;
constexpr std::uint16_t kAnswerYes = 1;  // the list positions of the two buttons
constexpr std::uint16_t kAnswerNo = 2;

std::int32_t RegularWidth(const base::Str255& text) {
  TextState& t = Text();
  const std::int32_t font = std::exchange(t.CurrentFont, kFontRegular);
  const std::int32_t width = MeasureText(text);
  t.CurrentFont = font;
  return width;
}

std::uint8_t UpperCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

// The answer of one key: Y or N in either case; any other key beeps.
std::optional<bool> AnswerOfKey() {
  std::uint8_t code = UpperCase(platform::ReadKey());
  if (code == 0) code = UpperCase(platform::ReadKey());
  if (code == 'Y') return true;
  if (code == 'N') return false;
  BeepIfSoundOn();
  return std::nullopt;
}

// The press goes to the box wherever the pointer is; releasing on a button answers.
std::optional<bool> AnswerOfPress(WindowId box) {
  DispatchClick(box);
  const std::uint16_t result = Dispatch().PressResult;
  if (result == kAnswerYes) return true;
  if (result == kAnswerNo) return false;
  return std::nullopt;
}

void BuildMessageControls(WindowId box, const MessageLayout& layout) {
  const std::int32_t middle = layout.width / 2;
  const std::int32_t top = layout.buttons_top;
  BeginControlList();
  AddResultButton(static_cast<std::int16_t>(middle - kButtonHalfSpan),
                  static_cast<std::int16_t>(top), static_cast<std::int16_t>(middle - kButtonGap),
                  static_cast<std::int16_t>(top + kButtonHeight),
                  "Y\x05"
                  "es",
                  0);
  AddResultButton(static_cast<std::int16_t>(middle + kButtonGap), static_cast<std::int16_t>(top),
                  static_cast<std::int16_t>(middle + kButtonHalfSpan),
                  static_cast<std::int16_t>(top + kButtonHeight),
                  "N\x05"
                  "o",
                  0);
  AddImage(kIconInset, kIconInset, SkinImages().message_icon.get(), Colours().SkinKeyColour,
           kImageKeyed);
  for (std::int32_t i = 0; i < layout.line_count; ++i) {
    AddLabel(kTextLeft, static_cast<std::int16_t>(kTextTop + kLinePitch * i), layout.lines[i],
             Colours().TextColour, 0);
  }
  EndControlList(box);
}

}  // namespace

MessageLayout LayOutMessage(const base::Str255& text) {
  MessageLayout layout;
  std::string_view rest = text.view();
  std::int32_t widest = 0;
  do {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    if (layout.line_count < kMaxMessageLines) {
      const base::Str255 line(rest.substr(0, end));
      layout.lines[layout.line_count++] = line;
      widest = std::max(widest, RegularWidth(line));
    }
    rest.remove_prefix(std::min(end + 1, rest.size()));
  } while (!rest.empty());
  layout.width = widest + kSideRoom;
  layout.height = kFrameAndButtons + kLinePitch * layout.line_count;
  layout.buttons_top = kButtonsBelowText + kLinePitch * layout.line_count;
  return layout;
}

bool AskYesNo(const base::Str255& text) {
  const MessageLayout layout = LayOutMessage(text);
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PlaceWindow(layout.width, layout.height, x1, y1, x2, y2);
  WindowId box = OpenWindow(x1, y1, x2, y2, "Message", WIN_TOOL);
  // Without a free window record the question cannot be shown: it is answered no.
  if (box == 0) return false;
  BuildMessageControls(box, layout);
  RepaintWindow(box);
  BeepIfSoundOn();

  std::optional<bool> answer;
  while (!answer) {
    RunIdleHook();
    if (input::ButtonClicked(input::kLeftButton)) answer = AnswerOfPress(box);
    if (!answer && platform::KeyPressed()) answer = AnswerOfKey();
    if (!answer) input::WaitForInput(input::ClickRepeatTick(input::kLeftButton));
  }
  CloseWindow(box);
  return *answer;
}

}  // namespace gui

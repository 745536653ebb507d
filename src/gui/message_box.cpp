#include "gui/message_box.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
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
#include "platform/key_codes.h"
#include "platform/latin1.h"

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
constexpr std::int32_t kOkHalfWidth = 29;  // one button as wide as each of the pair
constexpr std::uint16_t kAnswerYes = 1;    // the list positions of the buttons
constexpr std::uint16_t kAnswerNo = 2;

// A button of the box, from the box's middle.
struct BoxButton {
  std::int32_t left;
  std::int32_t right;
  const char* caption;
};
constexpr BoxButton kYesNoButtons[] = {{-kButtonHalfSpan, -kButtonGap,
                                        "Y\x05"
                                        "es"},
                                       {kButtonGap, kButtonHalfSpan,
                                        "N\x05"
                                        "o"}};
constexpr BoxButton kOkButton[] = {{-kOkHalfWidth, kOkHalfWidth,
                                    "O\x05"
                                    "K"}};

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

// One key, in upper case; of a two-part key, its second code.
std::uint8_t ReadAnswerKey() {
  const std::uint8_t code = UpperCase(platform::ReadKey());
  return code != 0 ? code : UpperCase(platform::ReadKey());
}

// Y or N in either case answers the question.
std::optional<bool> AnswerOfYesNoKey(std::uint8_t code) {
  if (code == 'Y') return true;
  if (code == 'N') return false;
  return std::nullopt;
}

// With only one answer, Enter and Escape give it too.
std::optional<bool> AnswerOfOkKey(std::uint8_t code) {
  if (code == 'O' || code == platform::kKeyEnter || code == platform::kKeyEscape) return true;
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

void BuildMessageControls(WindowId box, const MessageLayout& layout,
                          std::span<const BoxButton> buttons) {
  const std::int32_t middle = layout.width / 2;
  const std::int32_t top = layout.buttons_top;
  BeginControlList();
  for (const BoxButton& button : buttons) {
    AddResultButton(static_cast<std::int16_t>(middle + button.left), static_cast<std::int16_t>(top),
                    static_cast<std::int16_t>(middle + button.right),
                    static_cast<std::int16_t>(top + kButtonHeight), button.caption, 0);
  }
  AddImage(kIconInset, kIconInset, SkinImages().message_icon.get(), Colours().SkinKeyColour,
           kImageKeyed);
  for (std::int32_t i = 0; i < layout.line_count; ++i) {
    AddLabel(kTextLeft, static_cast<std::int16_t>(kTextTop + kLinePitch * i), layout.lines[i],
             Colours().TextColour, 0);
  }
  EndControlList(box);
}

// Shows the box and waits for an answer: a press on a button or a key that answers; any other
// key beeps. Without a free window record nothing can be shown: the answer is no.
bool RunMessageBox(const base::Str255& text, std::span<const BoxButton> buttons,
                   std::optional<bool> (*answer_of_key)(std::uint8_t code)) {
  const MessageLayout layout = LayOutMessage(text);
  std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  PlaceWindow(layout.width, layout.height, x1, y1, x2, y2);
  WindowId box = OpenWindow(x1, y1, x2, y2, "Message", WIN_TOOL);
  if (box == 0) return false;
  BuildMessageControls(box, layout, buttons);
  RepaintWindow(box);
  BeepIfSoundOn();

  std::optional<bool> answer;
  while (!answer) {
    RunIdleHook();
    if (input::ButtonClicked(input::kLeftButton)) answer = AnswerOfPress(box);
    if (!answer && platform::KeyPressed()) {
      answer = answer_of_key(ReadAnswerKey());
      if (!answer) BeepIfSoundOn();
    }
    if (!answer) input::WaitForInput(input::ClickRepeatTick(input::kLeftButton));
  }
  CloseWindow(box);
  return *answer;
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

base::Str255 WrapMessage(const base::Str255& text, std::int32_t width) {
  std::string wrapped;
  std::string_view rest = text.view();
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(';'), rest.size());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Each pass takes as much of the line as fits: up to its last space that fits, or, when
    // not even the first word fits, as many characters as do (at least one). A path's character
    // beyond Latin-1 is never cut.
    while (RegularWidth(base::Str255(line)) > width) {
      std::size_t fits = platform::PathCharacterAt(line, 0).length;
      while (fits < line.size()) {
        const std::size_t next = fits + platform::PathCharacterAt(line, fits).length;
        if (RegularWidth(base::Str255(line.substr(0, next))) > width) break;
        fits = next;
      }
      const std::size_t space = line.substr(0, fits + 1).rfind(' ');
      const std::size_t cut = space != std::string_view::npos && space > 0 ? space : fits;
      wrapped.append(line.substr(0, cut)).append(";");
      line.remove_prefix(cut);
      if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    }
    wrapped.append(line);
    if (!rest.empty()) wrapped.append(";");
  }
  return base::Str255(wrapped);
}

bool AskYesNo(const base::Str255& text) {
  return RunMessageBox(text, kYesNoButtons, AnswerOfYesNoKey);
}

void ShowMessageOk(const base::Str255& text) {
  RunMessageBox(text, kOkButton, AnswerOfOkKey);
}

}  // namespace gui

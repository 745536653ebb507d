// The yes-or-no box as the user meets it: a button's procedure asks, the script answers with keys
// or presses, and the program's event loop runs throughout.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/message_box.h"
#include "gui/redraw.h"
#include "gui/text.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "platform/key_codes.h"
#include "support/block_font_backend.h"
#include "support/reference_image.h"
#include "support/scripted_program.h"

namespace {

using gui::WindowId;
using platform::kKeyAltX;
using testing_support::ScriptedProgram;

struct Question {
  base::Str255 text = "Do you want to continue?";
  std::optional<bool> answer;
  base::Rect box;  // where the box stood while it waited
  int idle_calls = 0;
  gfx::Colour fill = 0;             // what the window beneath paints its client area with
  gfx::Colour fill_while_open = 0;  // what the idle hook changes it to
  bool capture = false;
  testing_support::StoredImage screen;  // the screen at the first idle call, when captured
};
Question question;

void Ask() {
  question.answer = gui::AskYesNo(question.text);
}

WindowId MessageWindow() {
  for (WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    if (gui::Window(id).inUse != 0 && gui::Window(id).title.view() == "Message") return id;
  }
  return 0;
}

void WatchBox() {
  if (question.idle_calls++ == 0 && question.capture) {
    question.screen = testing_support::CaptureSurface();
  }
  question.box = gui::Window(MessageWindow()).rect;
  if (question.fill_while_open != 0) question.fill = question.fill_while_open;
}

void FillClient(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  gfx::FillRectClipped(x1, y1, x2, y2, question.fill);
}

constexpr std::int32_t kAskX = 150;  // the Ask button of the window beneath
constexpr std::int32_t kAskY = 137;

// Opens the window whose button asks (and whose client area is painted from question.fill) and
// scripts the press on that button.
void StartAsking(ScriptedProgram& program, const base::Str255& text) {
  question.text = text;
  gui::IdleHooks().IdleHook = WatchBox;
  const WindowId id = gui::OpenWindow(100, 100, 539, 399, "Setup", 0);
  gui::BeginControlList();
  gui::AddPaintArea(0, 0, -1, -1, FillClient);
  gui::AddButton(10, 10, 90, 27, "Ask", Ask, 0);
  gui::EndControlList(id);
  gui::RepaintWindow(id);
  program.script().Click(kAskX, kAskY);
}

// The box as the program will place it: laid out from its text, centred on the Desktop.
base::Rect ExpectedBox(const base::Str255& text) {
  const gui::MessageLayout layout = gui::LayOutMessage(text);
  base::Rect r;
  gui::PlaceWindow(layout.width, layout.height, r.x1, r.y1, r.x2, r.y2);
  return r;
}

// A point on the Yes (first) or No (second) button of a box.
std::pair<std::int32_t, std::int32_t> ButtonPoint(const base::Str255& text, bool yes) {
  const gui::MessageLayout layout = gui::LayOutMessage(text);
  const base::Rect box = ExpectedBox(text);
  const std::int32_t middle = box.x1 + 3 + layout.width / 2;
  return {yes ? middle - 30 : middle + 30, box.y1 + 19 + layout.buttons_top + 8};
}

std::int32_t RegularWidth(const base::Str255& text) {
  gui::Text().CurrentFont = gui::kFontRegular;
  return gui::MeasureText(text);
}

void AnswerThenQuit(ScriptedProgram& program) {
  program.script().Wait(300).Key(kKeyAltX);
  program.Run();
}

class MessageBoxTest : public ::testing::Test {
 protected:
  MessageBoxTest() { question = {}; }
};

TEST_F(MessageBoxTest, YAndNAnswerInEitherCase) {
  for (const auto& [key, answer] :
       {std::pair{'y', true}, std::pair{'Y', true}, std::pair{'n', false}, std::pair{'N', false}}) {
    SCOPED_TRACE(key);
    question = {};
    ScriptedProgram program;
    StartAsking(program, "Do you want to continue?");
    program.script().Key(static_cast<std::uint32_t>(key));
    AnswerThenQuit(program);
    EXPECT_EQ(question.answer, answer);
    EXPECT_EQ(MessageWindow(), 0);
  }
}

TEST_F(MessageBoxTest, OtherKeysBeepAndTheBoxWaitsOn) {
  ScriptedProgram program;
  StartAsking(program, "Exit setup?");
  program.script()
      .Key(platform::kKeyEnter)
      .Wait(100)
      .Key(platform::kKeyEscape)
      .Wait(100)
      .Key(kKeyAltX)
      .Wait(100)
      .Key('n');
  AnswerThenQuit(program);
  EXPECT_EQ(question.answer, false);
  EXPECT_EQ(program.backend().beeps(), 4);  // the box's own, then Enter, Escape and Alt-X
}

TEST_F(MessageBoxTest, TheButtonsAnswerWhenReleasedOverThem) {
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes);
    question = {};
    ScriptedProgram program;
    StartAsking(program, "Continue anyway?");
    const auto [x, y] = ButtonPoint("Continue anyway?", yes);
    program.script().Click(x, y);
    AnswerThenQuit(program);
    EXPECT_EQ(question.answer, yes);
  }
}

TEST_F(MessageBoxTest, YesPressedAndReleasedElsewhereDoesNotAnswer) {
  ScriptedProgram program;
  StartAsking(program, "Continue anyway?");
  const auto [x, y] = ButtonPoint("Continue anyway?", true);
  program.script().Move(x, y).Press().Wait(200).Move(x, y + 40).Wait(100).Release().Wait(300);
  program.script().Key('n');
  AnswerThenQuit(program);
  EXPECT_EQ(question.answer, false);
}

TEST_F(MessageBoxTest, TheBoxIsLaidOutFromItsText) {
  const std::string twenty_lines = [] {
    std::string text;
    for (int i = 1; i <= 20; ++i) text += "Line " + std::to_string(i) + ";";
    return text;
  }();
  struct Case {
    std::string text;
    std::string widest;
    std::int32_t height;
  };
  const Case cases[] = {
      {"Do you want to continue?", "Do you want to continue?", 72},
      {"The package is damaged.;Do you want to continue anyway?", "Do you want to continue anyway?",
       87},
      {"Only one line;", "Only one line", 72},
      {"", "", 72},
      // Lines past the sixteenth are not shown.
      {twenty_lines, "Line 16", 57 + 15 * 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    question = {};
    ScriptedProgram program;
    StartAsking(program, c.text);
    program.script().Key('y');
    AnswerThenQuit(program);
    EXPECT_EQ(question.answer, true);
    EXPECT_EQ(question.box.height(), c.height);
    // No window is narrower than 51 pixels.
    EXPECT_EQ(question.box.width(), std::max(RegularWidth(c.widest) + 50, 51));
    EXPECT_EQ(question.box, ExpectedBox(c.text));
    EXPECT_TRUE(gui::Windows().Desktop.contains(question.box));
  }
}

// A box wider than the Desktop is cut to it; its buttons lie beyond, the keys still answer.
TEST_F(MessageBoxTest, AQuestionWiderThanTheScreenStillAsks) {
  ScriptedProgram program;
  StartAsking(program, std::string(255, 'W'));
  program.script().Key('y');
  AnswerThenQuit(program);
  EXPECT_EQ(question.answer, true);
  EXPECT_EQ(question.box.x1, gui::Windows().Desktop.x1);
  EXPECT_EQ(question.box.x2, gui::Windows().Desktop.x2);
}

// Nothing was saved under the box: what shows after it closes is the window beneath as it is
// now, changed while the box waited.
TEST_F(MessageBoxTest, TheScreenUnderAClosedBoxShowsWhatIsBeneathNow) {
  ScriptedProgram program;
  question.fill = gfx::PackColor(191, 191, 191);
  question.fill_while_open = gfx::PackColor(0, 0, 255);
  StartAsking(program, "Continue?");
  program.script().Key('y').Wait(300).Snapshot();
  AnswerThenQuit(program);
  ASSERT_EQ(program.backend().snapshots().size(), 1u);
  const auto& shown = program.backend().snapshots()[0];
  const base::Rect& box = question.box;
  EXPECT_EQ(shown.at((box.x1 + box.x2) / 2, (box.y1 + box.y2) / 2), 0x0000FFu);
}

// The notice has one answer: its OK button, or the O, Enter or Escape key; other keys beep.
TEST_F(MessageBoxTest, TheNoticeClosesOnOkAndItsKeys) {
  struct Case {
    const char* how;
    std::uint32_t key;  // 0: a press on the button
  };
  const std::string text = "The folder cannot be written.";
  for (const Case& c : {Case{"the button", 0}, Case{"Enter", platform::kKeyEnter},
                        Case{"Escape", platform::kKeyEscape}, Case{"o", 'o'}, Case{"O", 'O'}}) {
    SCOPED_TRACE(c.how);
    question = {};
    ScriptedProgram program;
    gui::IdleHooks().IdleHook = WatchBox;
    const WindowId id = gui::OpenWindow(100, 100, 539, 399, "Setup", 0);
    gui::BeginControlList();
    gui::AddButton(
        10, 10, 90, 27, "Tell", [] { gui::ShowMessageOk(question.text); }, 0);
    gui::EndControlList(id);
    gui::RepaintWindow(id);
    question.text = text;
    program.script().Click(kAskX, kAskY).Wait(100).Key('y').Wait(100);
    if (c.key != 0) {
      program.script().Key(c.key);
    } else {
      // The one button stands in the middle, where a pair would leave a gap.
      const auto [x, y] = ButtonPoint(text, true);
      program.script().Click(x + 30, y);
    }
    AnswerThenQuit(program);
    EXPECT_GT(question.idle_calls, 0);
    EXPECT_EQ(MessageWindow(), 0);
    EXPECT_EQ(question.box, ExpectedBox(text));
    EXPECT_EQ(program.backend().beeps(), 2);  // the box's own, then the 'y'
  }
}

// Lines are broken at spaces where a line's words fit, inside a word only where one does not.
TEST_F(MessageBoxTest, WrappedLinesFitTheWidthAndKeepEveryCharacter) {
  ScriptedProgram program;
  constexpr std::int32_t kWidth = 200;
  struct Case {
    std::string text;
    bool at_spaces_only;
  };
  const Case cases[] = {
      {"Short enough.", true},
      {"Cannot install into this folder: the folder above it cannot be written (Permission "
       "denied).",
       true},
      {"First line;Second line, long enough to need breaking somewhere in it;", true},
      {"", true},
      {"A path without spaces: /home/someone/" + std::string(60, 'x') + "/Tavrel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string wrapped = gui::WrapMessage(c.text, kWidth).str();
    for (std::size_t start = 0; start <= wrapped.size();) {
      const std::size_t end = std::min(wrapped.find(';', start), wrapped.size());
      EXPECT_LE(RegularWidth(wrapped.substr(start, end - start)), kWidth) << wrapped;
      start = end + 1;
    }
    const auto without = [](std::string text, const char* gone) {
      std::erase_if(text, [&](char ch) { return std::strchr(gone, ch) != nullptr; });
      return text;
    };
    EXPECT_EQ(without(wrapped, " ;"), without(c.text, " ;"));
    if (c.at_spaces_only) {
      std::string as_text = wrapped;
      std::replace(as_text.begin(), as_text.end(), ';', ' ');
      std::string original = c.text;
      if (original.ends_with(';')) original.pop_back();
      std::replace(original.begin(), original.end(), ';', ' ');
      EXPECT_EQ(as_text, original);
    }
    if (RegularWidth(c.text) <= kWidth) {
      EXPECT_EQ(wrapped, c.text);
    }
  }
}

class MessageBoxReferenceTest : public ::testing::TestWithParam<gfx::test::DepthCase> {};

TEST_P(MessageBoxReferenceTest, LooksAsTheReference) {
  question = {};
  question.capture = true;
  ScriptedProgram program(std::make_unique<testing_support::BlockFontBackend>(
      platform::headless::Script{}, GetParam().bits_per_pixel));
  gui::Colours().DesktopColour = gfx::PackColor(0, 96, 96);
  gui::RedrawDesktop();
  question.fill = gfx::PackColor(191, 191, 191);
  StartAsking(program, "The package \"setup.dat\" is damaged.;Do you want to continue anyway?");
  program.script().Key('n');
  AnswerThenQuit(program);
  const std::string name = "message-box-" + std::to_string(GetParam().bits_per_pixel);
  EXPECT_TRUE(testing_support::MatchesReference(
      std::string(TAVREL_SOURCE_DIR) + "/tests/gui/reference/" + name + ".png", question.screen,
      name));
}

INSTANTIATE_TEST_SUITE_P(Depths, MessageBoxReferenceTest,
                         ::testing::ValuesIn(gfx::test::kDepthCases),
                         [](const ::testing::TestParamInfo<gfx::test::DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.bits_per_pixel);
                         });

}  // namespace

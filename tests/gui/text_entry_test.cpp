// The line editor of entry fields, driven through the program's own event loop: a press on a
// field starts it, scripted keys and modifiers edit, and the variable is read after the run.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/wizard_state.h"
#include "base/str255.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/dispatch.h"
#include "gui/redraw.h"
#include "gui/text.h"
#include "gui/text_entry.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "platform/display_vocabulary.h"
#include "platform/key_codes.h"
#include "platform/latin1.h"
#include "support/installer_program.h"
#include "support/pinned_fonts.h"
#include "support/reference_image.h"
#include "support/scripted_program.h"

namespace {

using platform::kKeyAltX;
using platform::kKeyBackspace;
using platform::kKeyCtrlA;
using platform::kKeyCtrlC;
using platform::kKeyCtrlV;
using platform::kKeyDelete;
using platform::kKeyEnd;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyHome;
using platform::kKeyInsert;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyTab;
using platform::headless::Script;
using testing_support::ScriptedProgram;

// Keys as the script sends them; kShift and kCtrl hold that modifier around one key.
constexpr std::uint32_t kShift = 1u << 16;
constexpr std::uint32_t kCtrl = 1u << 17;

void Type(Script& script, const std::vector<std::uint32_t>& keys) {
  for (const std::uint32_t key : keys) {
    const std::uint32_t modifiers = ((key & kShift) ? platform::kModifierLeftShift : 0) |
                                    ((key & kCtrl) ? platform::kModifierCtrl : 0);
    if (modifiers != 0) script.Modifiers(modifiers).Wait(10);
    script.Key(key & 0xFFFF).Wait(10);
    if (modifiers != 0) script.Modifiers(0).Wait(10);
  }
}

void TypeText(Script& script, std::string_view text) {
  for (const char c : text) script.Key(static_cast<std::uint8_t>(c)).Wait(10);
}

// A path text typed as the window system brings it: Latin-1 characters as keys, the others
// as characters of their own.
void TypePath(Script& script, std::string_view path_text) {
  for (std::size_t at = 0; at < path_text.size();) {
    const platform::PathCharacter c = platform::PathCharacterAt(path_text, at);
    if (c.length == 1) {
      script.Key(c.code).Wait(10);
    } else {
      script.Character(c.code).Wait(10);
    }
    at += c.length;
  }
}

// The window lies at (100, 100)-(499, 399), its client area from (103, 119). Field n (0-based)
// spans client rows 10 + 30n to 27 + 30n and columns 10 to 200, so its line is edited in
// (118, 131 + 30n)-(298, 144 + 30n), 13 rows high.
constexpr base::Rect kWindow = {100, 100, 499, 399};
constexpr std::int32_t kLineX1 = 118;
constexpr std::int32_t kLineX2 = 298;
std::int32_t LineY1(int n) {
  return 131 + 30 * n;
}
// A point on field n's line past any short text: the caret starts at the end.
void ClickField(Script& script, int n) {
  script.Click(kLineX2 - 2, LineY1(n) + 5);
}

// What the fields are bound to.
struct Variables {
  base::Str255 text[3];
  std::uint8_t byte = 0;
  std::int16_t word = 0;
  std::int32_t integer = 0;
  double real = 0;
  std::uint8_t box = 0;
};
Variables vars;

void AddField(int n, void* variable, std::uint16_t flags) {
  gui::AddEditField(10, static_cast<std::int16_t>(10 + 30 * n), 200,
                    static_cast<std::int16_t>(27 + 30 * n), variable, flags);
}

gui::WindowId OpenFields(const std::function<void()>& add) {
  const gui::WindowId id =
      gui::OpenWindow(kWindow.x1, kWindow.y1, kWindow.x2, kWindow.y2, "Fields", 0);
  gui::BeginControlList();
  add();
  EXPECT_TRUE(gui::EndControlList(id));
  gui::RepaintWindow(id);
  return id;
}

void OpenTextFields() {
  OpenFields([] {
    for (int n = 0; n < 3; ++n) AddField(n, &vars.text[n], gui::kEditText);
  });
}

void Quit(ScriptedProgram& program) {
  program.script().Wait(100).Key(kKeyAltX);
  program.Run();
}

class TextEntryTest : public ::testing::Test {
 protected:
  TextEntryTest() { vars = {}; }
};

// [SECTION] Keys

TEST_F(TextEntryTest, KeysEditTheLine) {
  struct Case {
    const char* name;
    std::string before;
    std::vector<std::uint32_t> keys;
    std::string after;
  };
  const std::string full(255, 'l');
  const Case cases[] = {
      {"the first character replaces the whole text", "abc", {'x'}, "x"},
      {"End first keeps the text", "abc", {kKeyEnd, 'x'}, "abcx"},
      // The caret starts after "a".
      {"Backspace takes one character and drops the selection", "abc", {kKeyBackspace, 'x'}, "xbc"},
      {"Home, Delete", "abc", {kKeyHome, kKeyDelete}, "bc"},
      {"Delete at the end does nothing", "abc", {kKeyEnd, kKeyDelete}, "abc"},
      {"Delete with the selection", "abc", {kKeyDelete, 'x'}, "x"},
      {"Left and Right", "abcd", {kKeyHome, kKeyRight, kKeyRight, kKeyLeft, 'x'}, "axbcd"},
      {"Home then Left stays at the start", "ab", {kKeyHome, kKeyLeft, 'x'}, "xab"},
      {"Shift+Right twice selects two characters",
       "abcdef",
       {kKeyHome, kKeyRight, kShift | kKeyRight, kShift | kKeyRight, 'X'},
       "abXef"},
      {"Shift+Left twice selects the last two",
       "abcdef",
       {kKeyEnd, kShift | kKeyLeft, kShift | kKeyLeft, kKeyDelete},
       "abcd"},
      {"Ctrl+A selects all again", "abc", {kKeyEnd, kKeyCtrlA, 'z'}, "z"},
      {"a control code not taken as a command is typed", "abc", {kKeyEnd, 2}, "abc\x02"},
      {"Latin-1 is typed", "", {0xE9}, "\xE9"},
      // Appended rather than joined with +, which GCC 12 at -O3 warns about (-Wrestrict) in its own
      // string code.
      {"a full text takes a character at its start, losing its last",
       full,
       {kKeyHome, 'b'},
       std::string("b").append(full, 0, 254)},
      {"a full text takes nothing at its end", full, {kKeyEnd, 'b'}, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars.text[0] = c.before;
    ScriptedProgram program;
    OpenTextFields();
    // Pressed near the line's start, so even a long text needs no scrolling at first.
    program.script().Click(kLineX1 + 2, LineY1(0) + 5);
    Type(program.script(), c.keys);
    Type(program.script(), {kKeyEnter});
    Quit(program);
    EXPECT_EQ(vars.text[0].str(), c.after);
  }
}

// A character beyond Latin-1 comes as its UTF-8 bytes, one key each; the line keeps them, and
// the caret, Backspace, Delete and a selection move over the character whole.
TEST_F(TextEntryTest, KeysEditCharactersBeyondLatin1Whole) {
  struct Case {
    const char* name;
    std::string before;
    std::string typed;  // a path text: Latin-1 bytes and UTF-8 beyond
    std::vector<std::uint32_t> keys;
    std::string after;
  };
  const std::string de = "\xD0\x94";             // Cyrillic De
  const std::string euro = "\xE2\x82\xAC";       // the euro sign
  const std::string smile = "\xF0\x9F\x98\x80";  // an emoji
  const std::string full = std::string(253, 'l') + de;
  const Case cases[] = {
      {"typed characters are kept", "", de + euro + smile, {}, de + euro + smile},
      {"Backspace takes the whole character", "", "a" + euro, {kKeyBackspace}, "a"},
      {"Left passes the whole character", "", "a" + smile, {kKeyLeft, 'b'}, "ab" + smile},
      {"Delete takes the whole character", "", de + "x", {kKeyHome, kKeyDelete}, "x"},
      {"Shift+Left selects the whole character", "", "a" + de, {kShift | kKeyLeft, 'z'}, "az"},
      {"a full text loses its last character whole",
       full,
       "",
       {kKeyHome, 'b'},
       "b" + std::string(253, 'l')},
      {"a full text takes nothing at its end", full, "", {kKeyEnd, 'b'}, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars.text[0] = c.before;
    ScriptedProgram program;
    OpenTextFields();
    program.script().Click(kLineX1 + 2, LineY1(0) + 5);
    TypePath(program.script(), c.typed);
    Type(program.script(), c.keys);
    Type(program.script(), {kKeyEnter});
    Quit(program);
    EXPECT_EQ(vars.text[0].str(), c.after);
  }
}

// Escape leaves the variable as it was, and the field shows it again exactly as before.
TEST_F(TextEntryTest, EscapeAfterTypingLeavesTextAndFieldAsTheyWere) {
  vars.text[0] = "abc";
  ScriptedProgram program;
  OpenTextFields();
  program.script().Wait(50).Snapshot();
  ClickField(program.script(), 0);
  TypeText(program.script(), "xyz");
  program.script().Wait(50).Snapshot();
  Type(program.script(), {kKeyEscape});
  program.script().Wait(300).Snapshot();
  Quit(program);
  EXPECT_EQ(vars.text[0], "abc");
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  int changed_while_typing = 0;
  for (std::int32_t y = LineY1(0) - 2; y <= LineY1(0) + 15; ++y) {
    for (std::int32_t x = kLineX1 - 5; x <= kLineX2 + 5; ++x) {
      EXPECT_EQ(shots[2].at(x, y), shots[0].at(x, y)) << x << "," << y;
      if (shots[1].at(x, y) != shots[0].at(x, y)) ++changed_while_typing;
    }
  }
  EXPECT_GT(changed_while_typing, 0);
}

// The Alt-X of the window's close request ends the program even in the middle of an edit; the
// edit is not committed.
TEST_F(TextEntryTest, TheCloseRequestEndsTheProgramDuringAnEdit) {
  vars.text[0] = "abc";
  ScriptedProgram program;
  OpenTextFields();
  ClickField(program.script(), 0);
  TypeText(program.script(), "x");
  program.script().Wait(100).Close();
  program.Run();
  EXPECT_EQ(vars.text[0], "abc");
}

// [SECTION] Moving between fields and controls

TEST_F(TextEntryTest, TabAndShiftTabMoveTheEditWithoutWrapping) {
  struct Case {
    const char* name;
    int pressed;  // the field pressed first
    std::vector<std::uint32_t> keys;
    std::string texts[3];
  };
  const Case cases[] = {
      {"Tab from the second into the third, Tab in the last ends",
       1,
       {'b', kKeyTab, 'c', kKeyTab, 'x'},
       {"0", "b", "c"}},
      {"Shift+Tab from the third into the second",
       2,
       {'c', kShift | kKeyTab, 'b', kKeyEnter},
       {"0", "b", "c"}},
      {"Shift+Tab in the first ends the edit", 0, {'a', kShift | kKeyTab, 'x'}, {"a", "1", "2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int n = 0; n < 3; ++n) vars.text[n] = std::to_string(n);
    ScriptedProgram program;
    OpenTextFields();
    ClickField(program.script(), c.pressed);
    Type(program.script(), c.keys);
    Quit(program);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(vars.text[n].str(), c.texts[n]) << "field " << n;
  }
}

// The press that ends an edit reaches the control under it in the same dispatch: the check box
// toggles though it was pressed only once, while the field still had the keyboard.
TEST_F(TextEntryTest, APressOutsideCommitsAndReachesTheControlThere) {
  ScriptedProgram program;
  OpenFields([] {
    AddField(0, &vars.text[0], gui::kEditText);
    gui::AddCheckBox(10, 100, &vars.box, "Tick", 0);
  });
  ClickField(program.script(), 0);
  TypeText(program.script(), "typed");
  program.script().Click(103 + 13, 119 + 103);
  Quit(program);
  EXPECT_EQ(vars.text[0], "typed");
  EXPECT_EQ(vars.box, 1);
}

// A press on the line moves the caret behind the character under the pointer and keeps
// editing; the selection stays as it was, so End first drops the whole-text one.
TEST_F(TextEntryTest, APressOnTheLineMovesTheCaret) {
  vars.text[0] = "abcdef";
  ScriptedProgram program;
  OpenTextFields();
  ClickField(program.script(), 0);
  Type(program.script(), {kKeyEnd});
  // After "ab": the pointer lies within the second character.
  gui::Text().CurrentFont = gui::kFontRegular;
  const std::int32_t x = kLineX1 + gui::MeasureText("a") + 1;
  program.script().Click(x, LineY1(0) + 5);
  TypeText(program.script(), "X");
  Type(program.script(), {kKeyEnter});
  Quit(program);
  EXPECT_EQ(vars.text[0], "abXcdef");
}

// [SECTION] The clipboard

TEST_F(TextEntryTest, CopyAndPasteGoThroughTheClipboard) {
  struct Case {
    const char* name;
    std::string before;
    std::string clipboard;  // UTF-8, as other programs leave it
    std::vector<std::uint32_t> keys;
    std::string after;
    std::string clipboard_after;
    int beeps;
  };
  const std::string long_text(250, 'a');
  const Case cases[] = {
      {"Ctrl+C copies the selection as UTF-8",
       "caf\xE9",
       "old",
       {kKeyCtrlC},
       "caf\xE9",
       "caf\xC3\xA9",
       0},
      {"a character beyond Latin-1 is copied as itself",
       "/home/\xD0\x9F\xE9",
       "old",
       {kKeyCtrlC},
       "/home/\xD0\x9F\xE9",
       "/home/\xD0\x9F\xC3\xA9",
       0},
      {"Ctrl+Insert copies", "abc", "old", {kCtrl | kKeyInsert}, "abc", "abc", 0},
      {"copy without a selection beeps", "abc", "old", {kKeyEnd, kKeyCtrlC}, "abc", "old", 1},
      {"Ctrl+V replaces the selection",
       "abc",
       "x\xC3\xA9y",
       {kKeyCtrlV},
       "x\xE9y",
       "x\xC3\xA9y",
       0},
      {"a pasted character beyond Latin-1 is kept",
       "abc",
       "\xD0\x9F\xC3\xA9",
       {kKeyCtrlV},
       "\xD0\x9F\xE9",
       "\xD0\x9F\xC3\xA9",
       0},
      {"Shift+Insert pastes at the caret",
       "abc",
       "XY",
       {kKeyHome, kShift | kKeyInsert},
       "XYabc",
       "XY",
       0},
      {"pasted letters go in whatever the field allows",
       "1",
       "abc",
       {kKeyEnd, kKeyCtrlV},
       "1abc",
       "abc",
       0},
      {"a paste stops at 254 characters",
       long_text,
       "0123456789",
       {kKeyEnd, kKeyCtrlV},
       long_text + "0123",
       "0123456789",
       0},
      {"an empty clipboard beeps, the selection still goes", "abc", "", {kKeyCtrlV}, "", "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars.text[0] = c.before;
    ScriptedProgram program;
    program.backend().SetClipboardText(c.clipboard);
    OpenTextFields();
    const int beeps = program.backend().beeps();
    program.script().Click(kLineX1 + 2, LineY1(0) + 5);
    Type(program.script(), c.keys);
    Type(program.script(), {kKeyEnter});
    Quit(program);
    EXPECT_EQ(vars.text[0].str(), c.after);
    EXPECT_EQ(program.backend().clipboard(), c.clipboard_after);
    EXPECT_EQ(program.backend().beeps() - beeps, c.beeps);
  }
}

// Another program may offer any amount of text in any script: the line takes whole characters
// up to 254 bytes, those beyond Latin-1 as their UTF-8 bytes, and leaves out the rest.
TEST_F(TextEntryTest, PastingTenThousandCharactersBeyondLatin1IsSafe) {
  std::string offered;
  std::string held;  // the same characters as the line holds them
  for (int i = 0; offered.size() < 10000; ++i) {
    offered += "\xE2\x82\xAC";  // the euro sign: not Latin-1
    offered += (i % 2 == 0) ? "\xC3\xBC" : "q";
    offered += "\xF0\x9F\x99\x82";  // beyond the basic plane
    held += "\xE2\x82\xAC";
    held += (i % 2 == 0) ? "\xFC" : "q";
    held += "\xF0\x9F\x99\x82";
  }
  offered += std::string(10000, 'z');
  vars.text[0] = "abc";
  ScriptedProgram program;
  program.backend().SetClipboardText(offered);
  OpenTextFields();
  ClickField(program.script(), 0);
  Type(program.script(), {kKeyCtrlV, 'x', kKeyEnter});
  Quit(program);
  // 31 groups of 8 bytes, a euro sign and a letter make 252; the next character, 4 bytes, would
  // pass 254 and stays out whole. Then one more typed.
  ASSERT_EQ(held.substr(252, 1), "\xF0");
  EXPECT_EQ(vars.text[0].str(), held.substr(0, 252) + "x");
}

// [SECTION] Numbers

TEST_F(TextEntryTest, NumberFieldsTakeDigitsAndStoreWhatFits) {
  struct Case {
    const char* name;
    std::uint16_t flags;
    std::vector<std::uint32_t> keys;  // typed over the whole text
    std::string clipboard;
    std::int32_t stored;
  };
  const Case cases[] = {
      {"letters are not typed", gui::kEditInt32, {'1', 'a', '2'}, "", 12},
      {"$ reads hexadecimal", gui::kEditInt32, {'$', '1', '0'}, "", 16},
      {"a minus inside is not a number", gui::kEditInt32, {'1', '-', '2'}, "", 0},
      {"negative", gui::kEditInt32, {'-', '4', '2'}, "", -42},
      {"overflow gives 0",
       gui::kEditInt32,
       {'2', '1', '4', '7', '4', '8', '3', '6', '4', '8'},
       "",
       0},
      {"pasted letters are taken and give 0", gui::kEditInt32, {kKeyCtrlV}, "abc", 0},
      {"a byte of 300 stores 255", gui::kEditByte, {'3', '0', '0'}, "", 255},
      {"a byte of -5 stores 0", gui::kEditByte, {'-', '5'}, "", 0},
      {"a word keeps the low 16 bits", gui::kEditInt16, {'7', '0', '0', '0', '0'}, "", 4464},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars = {};
    vars.byte = 7;
    vars.word = 7;
    vars.integer = 7;
    static std::uint16_t flags = 0;
    flags = c.flags;
    ScriptedProgram program;
    program.backend().SetClipboardText(c.clipboard);
    OpenFields([] {
      void* variable = flags == gui::kEditByte    ? static_cast<void*>(&vars.byte)
                       : flags == gui::kEditInt16 ? static_cast<void*>(&vars.word)
                                                  : static_cast<void*>(&vars.integer);
      AddField(0, variable, flags);
    });
    ClickField(program.script(), 0);
    Type(program.script(), c.keys);
    Type(program.script(), {kKeyEnter});
    Quit(program);
    const std::int32_t stored = c.flags == gui::kEditByte    ? vars.byte
                                : c.flags == gui::kEditInt16 ? vars.word
                                                             : vars.integer;
    EXPECT_EQ(stored, c.stored);
  }
}

TEST_F(TextEntryTest, ARealFieldReadsSignFractionAndExponent) {
  vars.real = 2.5;
  ScriptedProgram program;
  OpenFields([] { AddField(0, &vars.real, gui::kEditReal1); });
  ClickField(program.script(), 0);
  TypeText(program.script(), "-1.5e2x");
  Type(program.script(), {kKeyEnter});
  Quit(program);
  EXPECT_EQ(vars.real, -150.0);
}

TEST(TextEntryNumbersTest, TextReadsAsAnIntegerOnlyWhenItIsOneWhole) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", 0},
      {"-", 0},
      {"$", 0},
      {"0", 0},
      {"-0", 0},
      {"$ff", 255},
      {"$FF", 255},
      {"-$10", -16},
      {"$-10", 0},
      {"12a", 0},
      {" 1", 0},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
      {"$80000000", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::IntegerOfText(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(TextEntryNumbersTest, TextReadsAsARealOnlyWhenItIsOneWhole) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"1.5", 1.5},     {"-2", -2}, {"+3", 3},  {".5", 0.5}, {"1e3", 1000},
      {"2.5E-1", 0.25}, {"", 0},    {"-", 0},   {"e3", 0},   {"1e", 0},
      {"--1", 0},       {"+-1", 0}, {"inf", 0}, {"nan", 0},  {"1.2.3", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gui::RealOfText(c.text), c.value) << '"' << c.text << '"';
  }
}

// [SECTION] The caret and the line

// The caret's column on the line's top two rows, which no text reaches: black while it shows.
bool CaretShows(const platform::headless::HeadlessBackend::WindowImage& shot, std::int32_t x) {
  return (shot.at(x, LineY1(0)) & 0xFFFFFF) == 0 && (shot.at(x, LineY1(0) + 1) & 0xFFFFFF) == 0;
}

// End on a text wider than the field slides the line a pixel at a time, each step shown, so
// the caret comes to rest on the field's last column exactly.
TEST_F(TextEntryTest, ALongTextScrollsOnePixelAtATimeUntilTheCaretIsInside) {
  vars.text[0] = std::string(60, 'W');
  ScriptedProgram program;
  OpenTextFields();
  gui::Text().CurrentFont = gui::kFontRegular;
  const std::int32_t steps = kLineX1 + 1 + gui::MeasureText(vars.text[0]) - kLineX2;
  ASSERT_GT(steps, 100);
  program.script().Click(kLineX1 + 2, LineY1(0) + 5);
  Type(program.script(), {kKeyEnd});
  program.script().Wait(50).Snapshot();
  Type(program.script(), {kKeyEnter});
  const int presents = program.backend().presents();
  Quit(program);
  EXPECT_GE(program.backend().presents() - presents, steps);
  ASSERT_EQ(program.backend().snapshots().size(), 1u);
  const auto& shot = program.backend().snapshots()[0];
  EXPECT_TRUE(CaretShows(shot, kLineX2));
  EXPECT_FALSE(CaretShows(shot, kLineX2 - 1));
}

// The caret shows for 4 ticks of 7 from the last key; the editor sleeps between the changes
// instead of polling, so three idle seconds cost a few presents, not thousands.
TEST_F(TextEntryTest, TheCaretBlinksFourTicksOnThreeOffWithoutSpinning) {
  vars.text[0] = "abc";
  ScriptedProgram program;
  OpenTextFields();
  gui::Text().CurrentFont = gui::kFontRegular;
  const std::int32_t caret_x = kLineX1 + 1 + gui::MeasureText("abc");
  ClickField(program.script(), 0);
  Type(program.script(), {kKeyEnd});
  // The ticks of 55 ms start up to one tick before the key: on until 165..220 ms after it,
  // off until 330..385 ms.
  program.script().Wait(90).Snapshot().Wait(180).Snapshot().Wait(180).Snapshot();
  const int presents = program.backend().presents();
  program.script().Wait(3000);
  Type(program.script(), {kKeyEnter});
  Quit(program);
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(CaretShows(shots[0], caret_x));
  EXPECT_FALSE(CaretShows(shots[1], caret_x));
  EXPECT_TRUE(CaretShows(shots[2], caret_x));
  EXPECT_LT(program.backend().presents() - presents, 100);
}

// [SECTION] The wizard's destination

// The destination is typed over, or edited at its end, and the product lands there.
TEST(TextEntryWizardTest, TheDestinationFolderIsEditedWhereTheUserTypes) {
  struct Case {
    const char* name;
    bool replace;  // type a whole new folder; otherwise change the default's last name
  };
  for (const Case& c : {Case{"typed over", true}, Case{"edited at its end", false}}) {
    SCOPED_TRACE(c.name);
    testing_support::InstallerProgram program;
    program.ClickRight().Wait(200);
    program.ClickRight().Wait(200);
    // The field spans (238, 211)-(478, 228) on the options page.
    program.script().Click(470, 219);
    const std::filesystem::path target =
        c.replace ? program.home() / "Elsewhere" : program.home() / "Velmora" / "Studio";
    if (c.replace) {
      TypeText(program.script(), target.string());
    } else {
      Type(program.script(), {kKeyEnd});
      for (int i = 0; i < 6; ++i) Type(program.script(), {kKeyBackspace});
      TypeText(program.script(), "Studio");
    }
    Type(program.script(), {kKeyEnter});
    program.ClickRight().Wait(300);
    program.script().Wait(100).Key(kKeyAltX);
    program.Run();
    EXPECT_EQ(app::Wizard().DestinationFolder.str(), target.string());
    EXPECT_TRUE(std::filesystem::exists(target / "tavrel.ini"));
  }
}

// A destination typed in Cyrillic (and a euro sign) installs there, and the field shows those
// letters, drawn from a font pinned for the test: Liberation Sans, with DejaVu Sans as the only
// other face the system may fall back on.
TEST(TextEntryWizardTest, ADestinationBeyondLatin1InstallsThereAndIsShown) {
  if (const auto missing = testing_support::PinFonts())
    GTEST_SKIP() << *missing << " is not installed";

  const std::filesystem::path home = "/tmp/tavrel-cyr";
  std::filesystem::remove_all(home);
  testing_support::InstallerProgram program(nullptr, home);
  const std::string typed =
      home.string() + "/\xD0\x9F\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0 \xE2\x82\xAC";
  program.ClickRight().Wait(200);
  program.ClickRight().Wait(200);
  program.script().Click(470, 219);
  TypePath(program.script(), typed);
  Type(program.script(), {kKeyEnter});
  program.script().Move(2, 2).Wait(300).Key(kKeyAltX);
  program.Run();
  // The field's line, inside its border.
  const testing_support::StoredImage page = testing_support::CaptureSurface();
  testing_support::StoredImage field{240, 17, page.bits_per_pixel, {}};
  for (std::int32_t y = 211; y < 228; ++y) {
    for (std::int32_t x = 238; x < 478; ++x) field.values.push_back(page.at(x, y));
  }
  EXPECT_TRUE(testing_support::MatchesReference(
      std::string(TAVREL_SOURCE_DIR) + "/tests/gui/reference/destination-cyrillic.png", field,
      "destination-cyrillic"));

  program.ClickRight().Wait(300);
  program.script().Wait(100).Key(kKeyAltX);
  program.Run();
  EXPECT_EQ(app::Wizard().DestinationFolder.str(), typed);
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(typed) / "tavrel.ini"));
}

}  // namespace

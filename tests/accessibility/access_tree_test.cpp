// The tree a screen reader is shown, taken from the real wizard on the headless backend: each
// page's controls with their roles, names and states, the field named by its label, hints as
// descriptions, the exit question as an alert; and the texts without their control codes.

#include "accessibility/access_tree.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gui/choice_list.h"
#include "gui/idle_hook.h"
#include "gui/popup_list.h"
#include "input/injected_clicks.h"
#include "platform/key_codes.h"
#include "support/installer_program.h"

namespace {

using accessibility::Node;
using accessibility::Role;
using testing_support::InstallerProgram;
using namespace accessibility;

struct Shown {
  Role role;
  std::string name;
  std::uint32_t states;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "[" << RoleName(s.role) << "] '" << s.name << "' states 0x" << std::hex << s.states
             << std::dec;
}

// The wizard's objects but its lines of text, which are checked on their own.
std::vector<Shown> ControlsOf(const Node& frame) {
  std::vector<Shown> shown;
  for (const Node& node : frame.children) {
    if (node.role != Role::kLabel) shown.push_back({node.role, node.name, node.states});
  }
  return shown;
}

const Node& OnlyFrame(const Tree& tree) {
  EXPECT_EQ(tree.frames.size(), 1u);
  return tree.frames.front();
}

const Node* Named(const Node& frame, Role role, const std::string& name) {
  for (const Node& node : frame.children) {
    if (node.role == role && node.name == name) return &node;
  }
  return nullptr;
}

// Rests on the backdrop, then the event loop returns at Alt-X with the page shown.
void Settle(InstallerProgram& program) {
  program.script().Move(2, 2).Wait(300).Key(platform::kKeyAltX);
  program.Run();
}

constexpr std::uint32_t kShown = kShowing;
constexpr std::uint32_t kButton = kShowing | kEnabled | kFocusable;
constexpr std::uint32_t kTicked = kButton | kCheckable | kChecked;

TEST(AccessTreeTest, EveryPageShowsItsControls) {
  InstallerProgram program;
  const Shown picture{Role::kImage, "Velmora Tavrel", kShown | kEnabled};
  const Shown exit{Role::kPushButton, "Exit", kButton};
  const Shown back{Role::kPushButton, "Back", kButton};
  const std::vector<std::vector<Shown>> pages = {
      {picture, exit, {Role::kPushButton, "Next", kButton}},
      {picture,
       exit,
       {Role::kText, "", kShown | kEnabled | kMultiLine},
       {Role::kScrollBar, "", kButton},
       back,
       {Role::kPushButton, "I Agree", kButton}},
      {picture,
       exit,
       {Role::kCheckBox, "Create icon on your desktop.", kTicked},
       {Role::kCheckBox, "Add Tavrel program to menu Start.", kTicked},
       {Role::kCheckBox, "Register application in Windows system.", kShown | kCheckable},
       {Role::kText, "Enter destination directory:", kButton | kEditable},
       back,
       {Role::kPushButton, "Start", kButton}},
      {picture,
       exit,
       {Role::kProgressBar, "Progress", kShown | kEnabled},
       {Role::kPushButton, "Finish", kButton}},
      {picture, exit, {Role::kPushButton, "OK", kButton}},
  };
  for (std::size_t page = 0; page < pages.size(); ++page) {
    SCOPED_TRACE("page " + std::to_string(page + 1));
    if (page > 0) program.ClickRight();
    Settle(program);
    ASSERT_EQ(app::Wizard().CurrentPage, static_cast<std::int16_t>(page + 1));
    const Tree tree = BuildTree();
    const Node& frame = OnlyFrame(tree);
    EXPECT_EQ(frame.role, Role::kFrame);
    EXPECT_EQ(frame.name, "Tavrel Setup");
    EXPECT_EQ(ControlsOf(frame), pages[page]);
  }
}

TEST(AccessTreeTest, TextsValuesAndPlacesAreTheControls) {
  InstallerProgram program;
  Settle(program);
  {
    const Tree tree = BuildTree();
    const Node& welcome = OnlyFrame(tree);
    // The first line is the page's heading, said when the page comes.
    EXPECT_EQ(welcome.description, "Tavrel v0.99.5 beta for Windows 95/98/NT/2000");
    EXPECT_NE(Named(welcome, Role::kLabel, "This program will install Velmora Tavrel"), nullptr);
    const Node* next = Named(welcome, Role::kPushButton, "Next");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->action, Action::kClick);
    // The client area starts at (118, 118); the button is at (265, 231)-(325, 248) in it.
    EXPECT_EQ(next->extents, (base::Rect{383, 349, 443, 366}));
    const Node* exit = Named(welcome, Role::kPushButton, "Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->description, "Click here to terminate the setup program.");
  }
  program.ClickRight();
  Settle(program);
  {
    const Tree tree = BuildTree();
    const Node& licence = OnlyFrame(tree);
    const Node* text = Named(licence, Role::kText, "");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text.rfind("VELMORA TAVREL 0.99.5\nEND USER LICENCE AGREEMENT\n\n", 0), 0u)
        << "the file's CR LF become plain line feeds";
    const Node* bar = Named(licence, Role::kScrollBar, "");
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->value);
    EXPECT_EQ(bar->value->current, 0);
    EXPECT_EQ(bar->value->maximum, app::Wizard().licence_scroll_limit);
  }
  program.ClickRight();
  Settle(program);
  const Tree tree = BuildTree();
  const Node& options = OnlyFrame(tree);
  const Node* field = Named(options, Role::kText, "Enter destination directory:");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, program.installed().string());
  EXPECT_EQ(field->caret, static_cast<std::int32_t>(program.installed().string().size()));
  const Node* icon = Named(options, Role::kCheckBox, "Create icon on your desktop.");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->action, Action::kToggle);
  const Node* start = Named(options, Role::kPushButton, "Start");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->description, "Click to start copying files to your computer.");
}

// The keyboard's focus is the tree's: Tab moves it to the first control in reading order.
TEST(AccessTreeTest, TheFocusedControlIsMarked) {
  InstallerProgram program;
  program.script().Key(platform::kKeyTab);
  Settle(program);
  const Tree tree = BuildTree();
  const Node& welcome = OnlyFrame(tree);
  std::vector<std::string> focused;
  for (const Node& node : welcome.children) {
    if (node.states & kFocused) focused.push_back(node.name);
  }
  EXPECT_EQ(focused, std::vector<std::string>{"Next"});
}

// Taken while the question waits for its answer: a second frame, in front, an alert.
TEST(AccessTreeTest, TheExitQuestionIsAnAlertInFront) {
  InstallerProgram program;
  static std::optional<Tree> asking;
  asking.reset();
  gui::IdleHooks().IdleHook = [] {
    if (!asking) asking = BuildTree();
  };
  program.script().Wait(300).Key('n');
  app::ConfirmExit();
  ASSERT_TRUE(asking);
  ASSERT_EQ(asking->frames.size(), 2u);
  const Node& alert = asking->frames.front();
  EXPECT_EQ(alert.role, Role::kAlert);
  EXPECT_EQ(alert.description, "Do you want to exit Tavrel setup ?");
  const Node* yes = Named(alert, Role::kPushButton, "Yes");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(yes->mnemonic, 'Y');
  EXPECT_EQ(asking->frames.back().role, Role::kFrame);
  // The box has the keys while it asks.
  EXPECT_TRUE(alert.states & kActive);
  EXPECT_FALSE(asking->frames.back().states & kActive);
}

// An open pop-up list is a window in front holding a list of its entries (no separator); an
// item's press, handed in as the pointer's click on its row, chooses that entry.
TEST(AccessTreeTest, AnOpenPopupListIsAListWhoseItemsArePressed) {
  InstallerProgram program;
  std::vector<std::uint8_t> choices;
  gui::AddChoice(choices, "First;its hint", gui::kChoiceNormal);
  gui::AddChoice(choices, "", gui::kChoiceSeparator);
  gui::AddChoice(choices, "Second|Ctrl+S", gui::kChoiceNormal);
  gui::AddChoice(choices, "Greyed", gui::kChoiceDisabled);
  static std::optional<Tree> open;
  open.reset();
  gui::IdleHooks().IdleHook = [] {
    if (open) return;
    open = BuildTree();
    const Node& list = open->frames.front().children.front();
    const Node& second = list.children[1];
    EXPECT_EQ(second.action, Action::kPress);
    input::InjectClick((second.extents.x1 + second.extents.x2) / 2,
                       (second.extents.y1 + second.extents.y2) / 2);
  };
  std::int16_t choice = 0;
  gui::PopupList(200, 150, choices.data(), choice);
  ASSERT_TRUE(open);
  const Node& window = open->frames.front();
  EXPECT_EQ(window.role, Role::kWindow);
  EXPECT_TRUE(window.states & kActive);
  ASSERT_EQ(window.children.size(), 1u);
  std::vector<Shown> items;
  for (const Node& item : window.children.front().children) {
    items.push_back({item.role, item.name, item.states});
  }
  EXPECT_EQ(items, (std::vector<Shown>{{Role::kListItem, "First", kShown | kEnabled},
                                       {Role::kListItem, "Second", kShown | kEnabled},
                                       {Role::kListItem, "Greyed", kShown}}));
  EXPECT_EQ(open->frames.back().name, "Tavrel Setup");
  EXPECT_EQ(choice, 3) << "the entry numbers count the separator";
}

TEST(AccessTreeTest, PlainTextDropsTheControlCodes) {
  struct Case {
    std::string text;
    std::string plain;
    char mnemonic;
  };
  const Case cases[] = {
      {"Y\x05"
       "es",
       "Yes", 'Y'},
      {"\x07www.velmora.example\x06", "www.velmora.example", 0},
      {"    spaced out  ", "spaced out", 0},
      {"col\x09\x28umn", "col umn", 0},
      {"caf\xe9", "caf\xc3\xa9", 0},  // Latin-1 in, UTF-8 out
      {"\x05underline at the start", "underline at the start", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    char mnemonic = 0;
    EXPECT_EQ(PlainText(c.text, &mnemonic), c.plain);
    EXPECT_EQ(mnemonic, c.mnemonic);
  }
}

}  // namespace

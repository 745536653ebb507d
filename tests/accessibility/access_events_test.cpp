// What a screen reader is told between two trees: a small window whose page changes, whose box
// is ticked, whose field and bar change, and windows that come and go.

#include "accessibility/access_events.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace accessibility;

Node Control(std::uint32_t key, Role role, std::uint32_t states = kShowing | kEnabled) {
  Node node;
  node.key = key;
  node.role = role;
  node.states = states;
  return node;
}

Node Frame(gui::WindowId id, std::vector<Node> children) {
  Node frame = Control(NodeKey(id, 0), Role::kFrame);
  frame.children = std::move(children);
  return frame;
}

Event State(std::uint32_t key, std::uint32_t state, bool on) {
  return {.kind = EventKind::kStateChanged, .key = key, .state = state, .on = on};
}

TEST(AccessEventsTest, NothingChangedTellsNothing) {
  const Tree tree{{Frame(1, {Control(NodeKey(1, 2), Role::kPushButton)})}};
  EXPECT_TRUE(Differences(tree, tree).empty());
}

// The next page: the old page's objects go, the last first, so that each index holds when they
// are applied in turn; the new one's come at their places; the heading changes; a control both
// pages share stays and is not told.
TEST(AccessEventsTest, APageChangeRemovesAndAddsItsObjects) {
  const std::uint32_t exit = NodeKey(1, 4), next = NodeKey(1, 6), line = NodeKey(1, 7),
                      agree = NodeKey(1, 12);
  Tree before{{Frame(1, {Control(exit, Role::kPushButton), Control(next, Role::kPushButton),
                         Control(line, Role::kLabel)})}};
  Tree after{{Frame(1, {Control(exit, Role::kPushButton), Control(agree, Role::kPushButton)})}};
  after.frames[0].description = "the licence";
  const std::uint32_t frame = NodeKey(1, 0);
  const std::vector<Event> expected = {
      {.kind = EventKind::kChildRemoved, .key = line, .parent = frame, .index = 2},
      {.kind = EventKind::kChildRemoved, .key = next, .parent = frame, .index = 1},
      {.kind = EventKind::kChildAdded, .key = agree, .parent = frame, .index = 1},
      {.kind = EventKind::kDescriptionChanged, .key = frame}};
  EXPECT_EQ(Differences(before, after), expected);
}

TEST(AccessEventsTest, StatesTextsAndValuesOfTheObjectsThatStay) {
  const std::uint32_t box = NodeKey(1, 5), field = NodeKey(1, 7), bar = NodeKey(1, 9);
  Node field_before = Control(field, Role::kText, kShowing | kEnabled | kFocusable);
  field_before.text = "/home/a";
  Node bar_before = Control(bar, Role::kProgressBar);
  bar_before.value = Value{0, 100, 40};
  const Tree before{{Frame(1, {Control(box, Role::kCheckBox, kShowing | kEnabled | kChecked),
                               field_before, bar_before})}};

  Node field_after = field_before;
  field_after.text = "/home/b";
  field_after.states |= kFocused;
  Node bar_after = bar_before;
  bar_after.value->current = 55;
  const Tree after{{Frame(1, {Control(box, Role::kCheckBox, kShowing), field_after, bar_after})}};

  const Event text{.kind = EventKind::kTextChanged, .key = field, .old_text = "/home/a"};
  const std::vector<Event> expected = {State(box, kEnabled, false),
                                       State(box, kChecked, false),
                                       text,
                                       {.kind = EventKind::kValueChanged, .key = bar},
                                       // the focus last, once everything else is in place
                                       State(field, kFocused, true)};
  EXPECT_EQ(Differences(before, after), expected);
}

// A message box opens in front and closes again; the wizard behind loses and regains being
// the active window.
TEST(AccessEventsTest, WindowsComeAndGo) {
  Node wizard = Frame(1, {});
  wizard.states |= kActive;
  Node box = Frame(2, {Control(NodeKey(2, 1), Role::kPushButton)});
  box.role = Role::kAlert;
  box.states |= kActive;
  Node wizard_behind = wizard;
  wizard_behind.states &= ~kActive;
  const Tree alone{{wizard}};
  const Tree asking{{box, wizard_behind}};

  EXPECT_EQ(Differences(alone, asking),
            (std::vector<Event>{{.kind = EventKind::kWindowCreated, .key = NodeKey(2, 0)},
                                State(NodeKey(1, 0), kActive, false)}));
  EXPECT_EQ(Differences(asking, alone),
            (std::vector<Event>{{.kind = EventKind::kWindowDestroyed, .key = NodeKey(2, 0)},
                                State(NodeKey(1, 0), kActive, true)}));
}

}  // namespace

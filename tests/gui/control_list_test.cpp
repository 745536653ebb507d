/*
 * Checks the byte layout that the control-list builders write, and how a walk over a window's list
 * reads it back. Each test builds a list and attaches it to window 1. RawRecords then parses the
 * block without using the walker: each record is a 12-byte header (kind, payload length, four
 * little-endian 16-bit coordinates, flags) followed by its payload, and the block ends with a
 * single zero byte. The builder tests cover page visibility, position counting, coordinates that
 * follow the far edges, text cutting, a full buffer and companion records. TextBlockTest checks
 * LoadTextBlock on a file, a missing name, a folder and a FIFO.
 */
#include "gui/control_list.h"
#include "gui/text_view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gui/control_builders.h"
#include "gui/control_walker.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/system_services.h"
#include "support/block_font_backend.h"
#include "support/headless_session.h"

namespace {

using gui::ControlKind;
namespace payload = gui::payload;

constexpr gui::WindowId kWindow = 1;
// P is the size in bytes of every pointer stored in a payload, so the expected payload lengths
// below are written in terms of it.
constexpr std::int32_t P = gui::kPointerBytes;

// One record as it lies in the finished block, read byte by byte, independent of the walker.
struct RawRecord {
  std::uint8_t kind = 0;
  std::uint8_t length = 0;
  std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint16_t flags = 0;
  std::vector<std::uint8_t> payload;
};

// Assembles two bytes, low byte first. The cast to int16 makes values from 0x8000 up negative, so
// a stored -60 (bytes 0xC4, 0xFF) reads back as -60.
std::int16_t Le16(const std::uint8_t* at) {
  return static_cast<std::int16_t>(at[0] | at[1] << 8);
}

std::vector<RawRecord> RawRecords(const gui::WindowRecord& window) {
  std::vector<RawRecord> records;
  const std::uint8_t* at = window.list.get();
  const std::uint8_t* end = at + window.listSize;
  // A zero kind byte marks the end of the list; the end pointer also bounds a block that lacks
  // one.
  while (at < end && at[0] != 0) {
    RawRecord r{at[0],
                at[1],
                Le16(at + 2),
                Le16(at + 4),
                Le16(at + 6),
                Le16(at + 8),
                static_cast<std::uint16_t>(Le16(at + 10)),
                {}};
    r.payload.assign(at + 12, at + 12 + at[1]);
    records.push_back(r);
    // Steps past the 12-byte header and the payload length taken from byte 1.
    at += 12 + at[1];
  }
  // After the last record, at rests on the zero byte, so it must equal end - 1; any extra byte or
  // an overlong record leaves it elsewhere.
  EXPECT_EQ(at, end - 1) << "the terminator is the block's last byte";
  return records;
}

template <class T>
T* PointerAt(const RawRecord& r, std::size_t offset) {
  T* pointer = nullptr;
  // Copied with memcpy because a pointer can begin at any byte offset in the payload.
  std::memcpy(&pointer, r.payload.data() + offset, sizeof pointer);
  return pointer;
}

// Texts are stored with a length prefix: one count byte at offset, then that many characters and
// no terminator, so "Go" is 2, 'G', 'o'.
std::string TextAt(const RawRecord& r, std::size_t offset) {
  return std::string(reinterpret_cast<const char*>(r.payload.data() + offset + 1),
                     r.payload[offset]);
}

// The builder and a window record to attach lists to; fonts whose metrics are known, so the
// widths measured into check boxes are predictable (every letter but 'i' advances 6 pixels).
struct ControlListTest : ::testing::Test {
  ControlListTest() {
    gfx::InitDisplay("lists", 640, 480);
    gfx::AttachSurface();
    gui::LoadFonts();
    // Window 1 is marked in use with rect (100, 50)-(499, 349); every client-area coordinate
    // worked out below starts from this rect.
    gui::WindowRecord& w = gui::Window(kWindow);
    w.inUse = 1;
    w.rect.x1 = 100;
    w.rect.y1 = 50;
    w.rect.x2 = 499;
    w.rect.y2 = 349;
  }

  // Opens a list, lets add write records, attaches the list to kWindow and returns the parsed
  // records; EndControlList must succeed even when nothing was added.
  std::vector<RawRecord> Build(const std::function<void()>& add) {
    gui::BeginControlList();
    add();
    EXPECT_TRUE(gui::EndControlList(kWindow));
    return RawRecords(gui::Window(kWindow));
  }

  // The records a walk over the window's list visits.
  std::vector<gui::ControlView> Walk() {
    const gui::WindowRecord& w = gui::Window(kWindow);
    // Coordinates are resolved against the client area computed from the window's current rect and
    // flags, so changing either between walks changes the rectangles the walk reports.
    gui::ControlWalk walk = gui::StartWalk(w, gui::ClientArea(w.rect, w.flags));
    std::vector<gui::ControlView> visited;
    gui::ControlView control;
    while (gui::NextControl(walk, control)) visited.push_back(control);
    return visited;
  }

  testing_support::BlockFontBackend backend;
  testing_support::HeadlessSession session{backend};
};

// Do-nothing callbacks whose addresses are stored in records and compared back.
void ClickNothing() {}
void PaintNothing(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

TEST_F(ControlListTest, EveryBuilderWritesItsHeaderAndPayloadLength) {
  // Static so the captureless lambdas can name them, and so the pointers stored in the records
  // stay valid after the lambdas return.
  static std::int16_t page = 1;
  static std::int32_t offset = 0, limit = 0;
  static std::uint8_t tick = 0;
  static std::int32_t number = 0;
  static const std::int32_t shape = 7;
  static std::uint8_t image[4 + 3 * 2 * 4] = {3, 0, 2, 0};  // a 3 x 2 ImageBlock
  static const std::uint8_t block[5] = {5, 0, 0, 0, 'x'};
  struct Case {
    const char* name;
    std::function<void()> add;
    ControlKind kind;
    int length;
    std::int16_t x1, y1, x2, y2;
    std::uint16_t flags;
  };
  // A payload length is the sum of its parts: a text is its characters plus one count byte, a
  // colour 4 bytes and a pointer P. CheckBox ends at 8 plus the 18-pixel width of "Box" plus 14,
  // and at 9 + 9. Image ends at 30 + 3 - 1 and 40 + 2 - 1 from its 3 x 2 size. Separator stores
  // its row 50 as y1, 51 as y2, and keeps 3 and -4 as x1 and x2.
  const Case cases[] = {
      {"Label", [] { gui::AddLabel(10, 20, "abc", 0x123456, 0x21); }, ControlKind::Label, 3 + 5, 10,
       20, 0, 34, 0x21},
      {"ResultButton", [] { gui::AddResultButton(1, 2, 3, 4, "Yes", 0x8001); },
       ControlKind::ResultButton, 3 + 1, 1, 2, 3, 4, 0x8001},
      {"Button", [] { gui::AddButton(-60, 2, -1, -3, "Go", ClickNothing, 0x18); },
       ControlKind::Button, 2 + 1 + P, -60, 2, -1, -3, 0x18},
      {"EditField", [] { gui::AddEditField(5, 6, 7, 8, &number, 0x8020); }, ControlKind::EditField,
       P, 5, 6, 7, 8, 0x8020},
      {"Image", [] { gui::AddImage(30, 40, image, 0xABCDEF, 0x0A); }, ControlKind::Image, P + 4, 30,
       40, 32, 41, 0x0A},
      {"GroupBox", [] { gui::AddGroupBox(1, 2, 300, 400, "Group"); }, ControlKind::GroupBox, 5 + 1,
       1, 2, 300, 400, 0},
      {"Separator", [] { gui::AddSeparator(3, -4, 50); }, ControlKind::Separator, 0, 3, 50, -4, 51,
       0},
      {"CheckBox", [] { gui::AddCheckBox(8, 9, &tick, "Box", 0x8000); }, ControlKind::CheckBox,
       3 + 1 + P, 8, 9, 8 + 18 + 14, 18, 0x8000},
      {"Hint", [] { gui::AddHint(1, 1, 9, 9, "a;b"); }, ControlKind::Hint, 3 + 1, 1, 1, 9, 9, 0},
      {"CursorArea", [] { gui::AddCursorArea(2, 3, 4, 5, &shape); }, ControlKind::CursorArea, P, 2,
       3, 4, 5, 0},
      {"Page", [] { gui::AddPage("Tab", &page); }, ControlKind::Page, 3 + 1 + P, 0, 0, 0, 0, 0},
      {"PaintArea", [] { gui::AddPaintArea(0, 0, -1, -1, PaintNothing); }, ControlKind::PaintArea,
       P, 0, 0, -1, -1, 0},
      {"TextView", [] { gui::AddTextView(10, 20, 200, 120, block, &offset, &limit, 0); },
       ControlKind::TextView, 3 * P, 10, 20, 200, 120, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RawRecord> records = Build(c.add);
    // Some builders write companion records after the first one, so only records[0] is compared
    // with the case.
    ASSERT_GE(records.size(), 1u);
    const RawRecord& r = records[0];
    EXPECT_EQ(r.kind, static_cast<std::uint8_t>(c.kind));
    EXPECT_EQ(r.length, c.length);
    EXPECT_EQ(r.payload.size(), static_cast<std::size_t>(c.length));
    EXPECT_EQ(r.x1, c.x1);
    EXPECT_EQ(r.y1, c.y1);
    EXPECT_EQ(r.x2, c.x2);
    EXPECT_EQ(r.y2, c.y2);
    EXPECT_EQ(r.flags, c.flags);
  }
}

TEST_F(ControlListTest, PayloadFieldsLieWhereTheReadersLook) {
  static std::int16_t page = 1;
  static std::uint8_t tick = 0;
  const auto records = Build([] {
    gui::AddLabel(0, 0, "Hello", 0x00C0FFEE, 0);
    gui::AddButton(0, 0, 9, 9, "Go", ClickNothing, 0);
    gui::AddCheckBox(0, 0, &tick, "Tick", 0);
    gui::AddPage("Options", &page);
  });
  ASSERT_EQ(records.size(), 4u);
  std::uint32_t colour = 0;
  // The colour is read as a 32-bit value in host byte order from the label's payload.
  std::memcpy(&colour, records[0].payload.data() + payload::kLabelColour, 4);
  EXPECT_EQ(colour, 0x00C0FFEEu);
  EXPECT_EQ(TextAt(records[0], payload::kLabelText), "Hello");
  // Instantiated with a function type, PointerAt returns a function pointer, which is compared
  // with the callback's address.
  EXPECT_EQ(PointerAt<void()>(records[1], payload::kButtonClick), &ClickNothing);
  EXPECT_EQ(TextAt(records[1], payload::kButtonCaption), "Go");
  EXPECT_EQ(PointerAt<std::uint8_t>(records[2], payload::kCheckVariable), &tick);
  EXPECT_EQ(TextAt(records[2], payload::kCheckText), "Tick");
  EXPECT_EQ(PointerAt<std::int16_t>(records[3], payload::kPageVariable), &page);
  EXPECT_EQ(TextAt(records[3], payload::kPageCaption), "Options");
}

TEST_F(ControlListTest, EmptyListIsTheTerminatorAlone) {
  Build([] {});
  const gui::WindowRecord& w = gui::Window(kWindow);
  // An empty list still takes one byte, the zero terminator, in a non-null block.
  EXPECT_EQ(w.listSize, 1);
  ASSERT_NE(w.list, nullptr);
  EXPECT_EQ(w.list[0], 0);
  EXPECT_TRUE(Walk().empty());
  EXPECT_EQ(gui::Builder().buffer, nullptr) << "the work buffer is freed";
}

TEST_F(ControlListTest, EditFieldAddsItsPointerAreaUnlessDisabled) {
  static std::int16_t value = 0;
  // kEditInt16 without FLAG_DISABLED makes the builder add a CursorArea record after the field.
  auto records = Build([] { gui::AddEditField(10, 20, 110, 37, &value, gui::kEditInt16); });
  ASSERT_EQ(records.size(), 2u);
  const RawRecord& area = records[1];
  EXPECT_EQ(area.kind, static_cast<std::uint8_t>(ControlKind::CursorArea));
  // The area is the field inset by 2 pixels on each side: (10, 20)-(110, 37) gives (12, 22)-(108,
  // 35).
  EXPECT_EQ((std::vector<int>{area.x1, area.y1, area.x2, area.y2}),
            (std::vector<int>{12, 22, 108, 35}));
  EXPECT_EQ(*PointerAt<const std::int32_t>(area, 0), 2) << "the text-entry pointer shape";

  records = Build(
      [] { gui::AddEditField(10, 20, 110, 37, &value, gui::kEditInt16 | gui::FLAG_DISABLED); });
  EXPECT_EQ(records.size(), 1u);
}

TEST_F(ControlListTest, TextViewIsFollowedByItsScrollBar) {
  static const std::uint8_t block[4] = {4, 0, 0, 0};
  static std::int32_t offset = 0, limit = 0;
  const auto records = Build([] { gui::AddTextView(10, 20, 200, 120, block, &offset, &limit, 0); });
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(PointerAt<const std::uint8_t>(records[0], payload::kViewBlock), block);
  EXPECT_EQ(PointerAt<std::int32_t>(records[0], payload::kViewOffset), &offset);
  EXPECT_EQ(PointerAt<std::int32_t>(records[0], payload::kViewLimit), &limit);
  const RawRecord& bar = records[1];
  EXPECT_EQ(bar.kind, static_cast<std::uint8_t>(ControlKind::ScrollBar));
  // The payload is the position pointer, a 16-bit minimum and the maximum pointer, so its length
  // is P + 2 + P.
  EXPECT_EQ(bar.length, 2 * P + 2);
  // The bar takes the view's right 14 columns, 200 - 13 = 187 through 200, over the view's full
  // height.
  EXPECT_EQ((std::vector<int>{bar.x1, bar.y1, bar.x2, bar.y2}),
            (std::vector<int>{187, 20, 200, 120}));
  EXPECT_EQ(bar.flags, 0);
  // The bar does not get variables of its own: it is given the view's offset as its position and
  // the view's limit as its maximum.
  EXPECT_EQ(PointerAt<std::int32_t>(bar, payload::kScrollPosition), &offset);
  EXPECT_EQ(Le16(bar.payload.data() + payload::kScrollMinimum), 0);
  EXPECT_EQ(PointerAt<std::int32_t>(bar, payload::kScrollMaximum), &limit);
}

TEST_F(ControlListTest, NegativeCoordinatesFollowTheFarEdgesAfterAResize) {
  // Negative coordinates count back from the client area's far edge, with -1 being that edge
  // itself. So x1 = 496 - 60 + 1 = 437, x2 = 496 and y2 = 346, while y1 = 69 + 10 = 79.
  Build([] { gui::AddButton(-60, 10, -1, -1, "OK", ClickNothing, 0); });
  // Client area of (100, 50)-(499, 349): (103, 69)-(496, 346).
  EXPECT_EQ(Walk().at(0).rect, (base::Rect{437, 79, 496, 346}));
  // Growing the window by 100 each way moves the far edges to 596 and 446, and the button follows
  // them: x1 = 596 - 59 = 537.
  gui::Window(kWindow).rect.x2 = 599;
  gui::Window(kWindow).rect.y2 = 449;
  EXPECT_EQ(Walk().at(0).rect, (base::Rect{537, 79, 596, 446}));
  // A frameless window's client area is its whole rect, (100, 50)-(599, 449), so x1 = 599 - 59 =
  // 540 and y1 = 50 + 10 = 60.
  gui::Window(kWindow).flags = gui::WIN_FRAMELESS;
  EXPECT_EQ(Walk().at(0).rect, (base::Rect{540, 60, 599, 449}));
}

TEST_F(ControlListTest, OnlyTheShownPageAndRecordsBeforeThePagesAreVisited) {
  // The value 2 makes the second page record the shown one. Records before the first page get page
  // 0 and are always visited. Every page record is visited, and page_shown marks whether it is
  // hidden. Records under a hidden page are skipped.
  static std::int16_t page = 2;
  Build([] {
    gui::AddLabel(0, 0, "always", 0, 0);
    gui::AddPage("one", &page);
    gui::AddLabel(0, 0, "first", 0, 0);
    gui::AddPage("two", &page);
    gui::AddLabel(0, 0, "second", 0, 0);
    gui::AddLabel(0, 0, "second too", 0, 0);
    gui::AddPage("three", &page);
    gui::AddLabel(0, 0, "third", 0, 0);
  });
  std::vector<std::string> seen;
  for (const gui::ControlView& c : Walk()) {
    const bool is_page = c.kind == ControlKind::Page;
    const std::string text =
        gui::ReadText(c, is_page ? payload::kPageCaption : payload::kLabelText).str();
    seen.push_back(text + "@" + std::to_string(c.page) + (c.page_shown ? "" : " hidden"));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"always@0", "one@1 hidden", "two@2", "second@2",
                                            "second too@2", "three@3 hidden"}));
}

TEST_F(ControlListTest, PositionsCountEveryRecordHiddenOrNot) {
  static std::int16_t page = 2;
  static std::uint8_t icon[4] = {0, 0, 0, 0};
  Build([] {
    gui::AddResultButton(0, 0, 9, 9, "Yes", 0);
    gui::AddResultButton(10, 0, 19, 9, "No", 0);
    gui::AddImage(5, 5, icon, 0, 1);
    gui::AddLabel(0, 0, "question", 0, 0);
    gui::AddPage("hidden", &page);
    gui::AddLabel(0, 0, "hidden", 0, 0);
    gui::AddPage("shown", &page);
    gui::AddResultButton(0, 0, 9, 9, "Later", 0);
  });
  std::vector<std::int32_t> result_positions;
  for (const gui::ControlView& c : Walk()) {
    if (c.kind == ControlKind::ResultButton) result_positions.push_back(c.position);
  }
  // Positions number the records from 1 in list order, counting hidden ones too: Yes 1, No 2,
  // image 3, label 4, page 5, the hidden label 6 (not visited), page 7, Later 8.
  EXPECT_EQ(result_positions, (std::vector<std::int32_t>{1, 2, 8}));
}

TEST_F(ControlListTest, TooLongTextsAreCutToWhatTheirKindHolds) {
  static std::int16_t page = 1;
  // 255 is the largest payload length a one-byte length field can hold.
  const std::string long_text(255, 'w');
  const auto records = Build([&] {
    gui::AddLabel(0, 0, long_text, 0, 0);
    gui::AddButton(0, 0, 9, 9, long_text, ClickNothing, 0);
    gui::AddResultButton(0, 0, 9, 9, long_text, 0);
    gui::AddPage(long_text, &page);
  });
  ASSERT_EQ(records.size(), 4u);
  for (const RawRecord& r : records) EXPECT_EQ(r.length, 255) << "kind " << int{r.kind};
  // Each payload fills all 255 bytes, and the text gets whatever the other fields leave. A label
  // gives up the count byte and its 4-byte colour (255 - 5 = 250); a button or page gives up the
  // count byte and a pointer; a result button gives up only the count byte.
  EXPECT_EQ(TextAt(records[0], payload::kLabelText).size(), 250u);
  EXPECT_EQ(TextAt(records[1], payload::kButtonCaption).size(), 255u - 1 - P);
  EXPECT_EQ(TextAt(records[2], payload::kResultCaption).size(), 254u);
  EXPECT_EQ(TextAt(records[3], payload::kPageCaption).size(), 255u - 1 - P);
}

TEST_F(ControlListTest, RecordsThatWouldPassTheBufferAreRefused) {
  int written = 0;
  int refused = 0;
  gui::BeginControlList();
  // 12 + 5 + 100 bytes a label: 140 of them fill 16380 of the 16383 bytes before the terminator.
  const std::string text(100, 'x');
  // AddLabel returns false for a record that would not fit; a 141st label would end at byte 16497.
  for (int i = 0; i < 150; ++i) (gui::AddLabel(0, 0, text, 0, 0) ? written : refused)++;
  EXPECT_EQ(written, 140);
  EXPECT_EQ(refused, 10);
  EXPECT_FALSE(gui::AddSeparator(0, 9, 9)) << "12 bytes, 3 left";
  ASSERT_TRUE(gui::EndControlList(kWindow));
  // listSize counts the bytes of the written records plus the terminator: 16380 + 1.
  EXPECT_EQ(gui::Window(kWindow).listSize, 140 * 117 + 1);
  EXPECT_EQ(RawRecords(gui::Window(kWindow)).size(), 140u);
}

TEST_F(ControlListTest, AControlAndItsCompanionAreWrittenTogetherOrNotAtAll) {
  static std::int16_t value = 0;
  gui::BeginControlList();
  // 61 labels of 12 + 5 + 250 = 267 bytes make 16287 bytes, and the 66-byte label after them
  // brings the write position to 16353.
  for (int i = 0; i < 61; ++i) ASSERT_TRUE(gui::AddLabel(0, 0, std::string(250, 'x'), 0, 0));
  ASSERT_TRUE(gui::AddLabel(0, 0, std::string(49, 'y'), 0, 0));
  ASSERT_EQ(gui::Builder().write_position, 16383 - 30);
  // 30 bytes left: an EditField (20) fits, it and its pointer area (40) do not.
  EXPECT_FALSE(gui::AddEditField(0, 0, 9, 9, &value, gui::kEditInt16));
  // A refused control leaves write_position unchanged, so the field is never written without its
  // pointer area.
  EXPECT_EQ(gui::Builder().write_position, 16383 - 30);
  // Disabled, the field needs no pointer area, and its record alone fits in the space left.
  EXPECT_TRUE(gui::AddEditField(0, 0, 9, 9, &value, gui::kEditInt16 | gui::FLAG_DISABLED));
  ASSERT_TRUE(gui::EndControlList(kWindow));
  const auto records = RawRecords(gui::Window(kWindow));
  ASSERT_EQ(records.size(), 63u);
  EXPECT_EQ(records.back().kind, static_cast<std::uint8_t>(ControlKind::EditField));
}

TEST_F(ControlListTest, AHandWrittenRecordWithAnOversizedPayloadIsDropped) {
  const auto records = Build([] {
    // BeginRecord, PutPointer and EndRecord write a record by hand. Four null pointers make a
    // payload of 4 * P bytes, under 255, so EndRecord accepts it.
    gui::BeginRecord(ControlKind::SunkenPanel, 1, 2, 3, 4, 0);
    for (int i = 0; i < 4; ++i) gui::PutPointer(nullptr);
    EXPECT_TRUE(gui::EndRecord());
    // P + 251 (250 characters and a count byte) + P exceeds 255, so EndRecord refuses the record
    // and the partly written bytes leave nothing in the block.
    gui::BeginRecord(ControlKind::StateButton, 1, 2, 3, 4, 0);
    gui::PutPointer(ClickNothing);
    gui::PutText(std::string(250, 's'));
    gui::PutPointer(nullptr);
    EXPECT_FALSE(gui::EndRecord());
  });
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].length, 4 * P);
}

// A folder of each test's own: the tests of a program run side by side.
struct TextBlockTest : ::testing::Test {
  // Named after the running test; the folder is created in the constructor and removed, with
  // everything in it, in the destructor.
  std::filesystem::path folder = std::filesystem::path(TAVREL_BUILD_DIR) /
                                 "control_list_test_files" /
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
  TextBlockTest() { std::filesystem::create_directories(folder); }
  ~TextBlockTest() override { std::filesystem::remove_all(folder); }
};

TEST_F(TextBlockTest, BlockHoldsItsTotalSizeAndTheFile) {
  const std::string path = (folder / "LICENSE.TXT").string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  // The file is written in binary mode, so the CR LF stays two bytes and the text is 18 bytes
  // long.
  std::fputs("line one\r\nline two", f);
  std::fclose(f);
  std::vector<std::uint8_t> block;
  ASSERT_TRUE(gui::LoadTextBlock(path, block));
  ASSERT_EQ(block.size(), 18u + 4u);
  // The first four bytes hold the total size, little-endian: 18 + 4 = 22.
  EXPECT_EQ((std::vector<int>(block.begin(), block.begin() + 4)), (std::vector<int>{22, 0, 0, 0}));
  EXPECT_EQ(std::string(block.begin() + 4, block.end()), "line one\r\nline two");
}

TEST_F(TextBlockTest, UnreadableNamesLeaveNoBlock) {
  // Pre-filled so the test shows that a failed load empties the vector instead of leaving its old
  // contents.
  std::vector<std::uint8_t> block = {1, 2, 3};
  EXPECT_FALSE(gui::LoadTextBlock((folder / "missing.txt").string(), block));
  EXPECT_TRUE(block.empty());
  EXPECT_FALSE(gui::LoadTextBlock(folder.string(), block)) << "a folder is not a text";
  EXPECT_TRUE(block.empty());
}

// Nobody writes to the FIFO: had it been opened to wait for a writer, the test would hang here.
TEST_F(TextBlockTest, AFifoIsNoTextAndHoldsNothingUp) {
  const std::string path = (folder / "LICENSE.TXT").string();
  // mkfifo creates a named pipe at the path LoadTextBlock is given; 0600 limits it to the owner.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  std::vector<std::uint8_t> block = {1, 2, 3};
  EXPECT_FALSE(gui::LoadTextBlock(path, block));
  EXPECT_TRUE(block.empty());
}

}  // namespace

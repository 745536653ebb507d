// The control-list builders, the walker, PaintWindow and DispatchClick with any texts,
// coordinates, flags and variable values. Oracles: a builder call that answers false writes
// nothing; the walker visits exactly the records that were written (their kinds, positions,
// rectangles, flags and texts), skipping those of hidden pages; the list is as long as its
// records; painting leaves every byte outside the surface alone, balances its clips, and calls
// each shown PaintArea once; presses on every shown record, the title-bar boxes and the corners
// (the button already released, so every behaviour ends at once) stay inside the surface and
// balance their clips.
//
// Input: a header byte (bit 0: fit every coordinate to the client area, as a laid-out list is),
// depth, window rectangle and flags, variable values, then one builder call per operation.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/session.h"
#include "fuzz_support.h"
#include "gfx/image_block.h"
#include "gfx/offscreen.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/control_walker.h"
#include "gui/dispatch.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "gui/window_table.h"
#include "input/pointer.h"

namespace {

constexpr std::int32_t kWidth = 160;
constexpr std::int32_t kHeight = 120;
// Room around the window for what controls draw just outside their rectangles.
constexpr std::int32_t kMargin = 16;
constexpr gui::WindowId kWindow = 1;
constexpr std::int32_t kShape = gui::kTextEntryPointerShape;

// What a builder call was given, to compare with what the walker reads back.
struct Written {
  gui::ControlKind kind;
  std::int16_t x1, y1, x2, y2;
  bool whole_rect;  // all four coordinates were given, not derived by the builder
  std::uint16_t flags;
  std::int32_t text_at;  // payload offset of the text, or -1
  base::Str255 text;
  const std::int16_t* page_variable;
};

int paint_area_calls = 0;
void CountPaintArea(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  ++paint_area_calls;
}
void Click() {}

base::Str255 Cut(const base::Str255& text, std::int32_t limit) {
  base::Str255 cut = text;
  cut.length = static_cast<std::uint8_t>(std::min<std::int32_t>(cut.length, limit));
  return cut;
}

std::vector<std::uint8_t> Image(std::int32_t w, std::int32_t h, gfx::Colour seed) {
  const std::int32_t bytes = gfx::Engine().BytesPerPixel;
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + w * h * bytes);
  gfx::WriteImageHeader(image.data(), w, h);
  for (std::int32_t i = 0; i < w * h; ++i) {
    const gfx::Colour c = (seed + i * 2654435761u) & gfx::Engine().MaxColor;
    std::memcpy(gfx::ImagePixels(image.data()) + i * bytes, &c, bytes);
  }
  return image;
}

struct Fixture {
  fuzz::GlyphBackend backend;
  app::Session session{backend, backend};
  fuzz::GuardedSurface surface;
  std::vector<std::uint8_t> ticks[4];

  // The session first, so that starting it does not reset the engine the surface set up.
  explicit Fixture(int bits_per_pixel) : surface(bits_per_pixel, kWidth, kHeight) {
    // The fonts are the same for every input: loaded once, copied in after each reset.
    static const std::array<gui::Font, gui::kFontCount> fonts = [] {
      gui::LoadFonts();
      return gui::Text().fonts;
    }();
    gui::Text().fonts = fonts;
    gui::Windows().Desktop = {0, 0, kWidth - 1, kHeight - 1};
    gui::GuiColours& c = gui::Colours();
    c.FaceColour = c.WindowColour = c.GreyColour = gfx::PackColor(191, 191, 191);
    c.TextColour = c.ButtonTextColour = c.LabelColourOverride = gfx::PackColor(0, 0, 63);
    c.SkinKeyColour = gfx::PackColor(0, 255, 0);
    for (int i = 0; i < 4; ++i) ticks[i] = Image(i < 2 ? 11 : 10, i < 2 ? 11 : 10, i * 77);
    c.CheckBoxImages = {ticks[0].data(), ticks[1].data()};
    c.RadioImages = {ticks[2].data(), ticks[3].data()};
  }
};

// Coordinates as given, or fitted into the client area: a near-edge offset, written now and
// then as the far-edge (negative) form of the same place.
struct Coordinates {
  bool fit = false;
  std::int32_t width = 1;
  std::int32_t height = 1;

  std::int16_t Along(fuzz::Input& in, std::int32_t extent, std::int32_t from = 0) {
    const std::int16_t raw = in.I16();
    if (!fit) return raw;
    const std::int32_t v = from + (raw & 0x7FFF) % (extent - from);
    return static_cast<std::int16_t>((raw & 0x8000) ? v - extent : v);
  }
  static std::int32_t Near(std::int16_t v, std::int32_t extent) { return v < 0 ? v + extent : v; }
  void Rect(fuzz::Input& in, std::int16_t& x1, std::int16_t& y1, std::int16_t& x2,
            std::int16_t& y2) {
    x1 = Along(in, width);
    y1 = Along(in, height);
    x2 = Along(in, width, fit ? Near(x1, width) : 0);
    y2 = Along(in, height, fit ? Near(y1, height) : 0);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t header = in.Byte();
  Fixture fixture(fuzz::kDepths[in.Byte() % 4]);
  const fuzz::GuardedSurface& surface = fixture.surface;

  // The window, at least 40 x 40, inside the surface with a margin.
  gui::WindowRecord& window = gui::Window(kWindow);
  window.inUse = 1;
  window.rect.x1 = kMargin + in.Byte() % 60;
  window.rect.y1 = kMargin + in.Byte() % 40;
  window.rect.x2 = window.rect.x1 + 39 + in.Byte() % (kWidth - kMargin - window.rect.x1 - 39);
  window.rect.y2 = window.rect.y1 + 39 + in.Byte() % (kHeight - kMargin - window.rect.y1 - 39);
  window.flags = in.Word();
  window.rolledUp = in.Byte() % 8 == 0;
  window.layer = 1;
  window.title = in.Text();
  gui::Windows().ActiveWindow = in.Byte() % 2 ? kWindow : 0;
  const base::Rect client = gui::ClientArea(window.rect, window.flags);
  Coordinates at{(header & 1) != 0, client.x2 - client.x1 + 1, client.y2 - client.y1 + 1};

  // The application's variables the records point to.
  alignas(8) std::uint8_t variable[sizeof(base::Str255)];
  const std::string_view bytes = in.Bytes(sizeof variable);
  std::memset(variable, 0, sizeof variable);
  std::memcpy(variable, bytes.data(), bytes.size());
  std::int16_t pages[4];
  for (std::int16_t& page : pages) page = static_cast<std::int16_t>(in.Byte() % 6);
  std::int32_t scroll_offset = in.I16();
  std::int32_t scroll_limit = 0;
  const std::string_view text = in.Bytes(in.Word() % 2048);
  std::vector<std::uint8_t> text_block(4 + text.size());
  const auto total = static_cast<std::uint32_t>(text_block.size());
  std::memcpy(text_block.data(), &total, 4);
  std::memcpy(text_block.data() + 4, text.data(), text.size());
  const std::int32_t picture_width = in.Byte() % 13;
  const std::int32_t picture_height = in.Byte() % 13;
  const std::vector<std::uint8_t> picture = Image(picture_width, picture_height, in.U32());

  std::vector<Written> written;
  int paint_areas = 0;
  gui::BeginControlList();
  while (!in.empty()) {
    const std::int32_t start = gui::Builder().write_position;
    const std::size_t count = written.size();
    std::int16_t x1, y1, x2, y2;
    at.Rect(in, x1, y1, x2, y2);
    const std::uint16_t flags = in.Word();
    const base::Str255 caption = in.Text();
    namespace p = gui::payload;
    using K = gui::ControlKind;
    bool ok = false;
    switch (in.Byte() % 13) {
      case 0:
        ok = gui::AddLabel(x1, y1, caption, in.U32() & gfx::Engine().MaxColor, flags);
        if (ok)
          written.push_back({K::Label, x1, y1, 0, 0, false, flags, p::kLabelText,
                             Cut(caption, p::kLabelTextLimit), nullptr});
        break;
      case 1:
        ok = gui::AddResultButton(x1, y1, x2, y2, caption, flags);
        if (ok)
          written.push_back({K::ResultButton, x1, y1, x2, y2, true, flags, p::kResultCaption,
                             Cut(caption, p::kCaptionOnlyTextLimit), nullptr});
        break;
      case 2:
        ok = gui::AddButton(x1, y1, x2, y2, caption, flags & 1 ? Click : nullptr, flags);
        if (ok)
          written.push_back({K::Button, x1, y1, x2, y2, true, flags, p::kButtonCaption,
                             Cut(caption, p::kButtonTextLimit), nullptr});
        break;
      case 3:
        ok = gui::AddEditField(x1, y1, x2, y2, variable, flags);
        if (ok) {
          written.push_back({K::EditField, x1, y1, x2, y2, true, flags, -1, {}, nullptr});
          if (!(flags & gui::FLAG_DISABLED)) {
            written.push_back({K::CursorArea,
                               static_cast<std::int16_t>(x1 + 2),
                               static_cast<std::int16_t>(y1 + 2),
                               static_cast<std::int16_t>(x2 - 2),
                               static_cast<std::int16_t>(y2 - 2),
                               true,
                               0,
                               -1,
                               {},
                               nullptr});
          }
        }
        break;
      case 4:
        ok = gui::AddImage(x1, y1, flags & 0x40 ? nullptr : picture.data(), in.U32(), flags);
        if (ok) written.push_back({K::Image, x1, y1, 0, 0, false, flags, -1, {}, nullptr});
        break;
      case 5:
        ok = gui::AddGroupBox(x1, y1, x2, y2, caption);
        if (ok)
          written.push_back({K::GroupBox, x1, y1, x2, y2, true, 0, p::kGroupCaption,
                             Cut(caption, p::kCaptionOnlyTextLimit), nullptr});
        break;
      case 6:
        ok = gui::AddSeparator(x1, x2, y1);
        if (ok) written.push_back({K::Separator, x1, y1, x2, 0, false, 0, -1, {}, nullptr});
        break;
      case 7:
        ok = gui::AddCheckBox(x1, y1, variable, caption, flags);
        if (ok)
          written.push_back({K::CheckBox, x1, y1, 0, 0, false, flags, p::kCheckText,
                             Cut(caption, p::kCheckTextLimit), nullptr});
        break;
      case 8:
        ok = gui::AddTextView(x1, y1, x2, y2, flags & 0x40 ? nullptr : text_block.data(),
                              &scroll_offset, &scroll_limit, flags);
        if (ok) {
          written.push_back({K::TextView, x1, y1, x2, y2, true, flags, -1, {}, nullptr});
          written.push_back({K::ScrollBar,
                             static_cast<std::int16_t>(x2 - 13),
                             y1,
                             x2,
                             y2,
                             true,
                             0,
                             -1,
                             {},
                             nullptr});
        }
        break;
      case 9:
        ok = gui::AddHint(x1, y1, x2, y2, caption);
        if (ok)
          written.push_back({K::Hint, x1, y1, x2, y2, true, 0, p::kHintText,
                             Cut(caption, p::kCaptionOnlyTextLimit), nullptr});
        break;
      case 10:
        ok = gui::AddCursorArea(x1, y1, x2, y2, &kShape);
        if (ok) written.push_back({K::CursorArea, x1, y1, x2, y2, true, 0, -1, {}, nullptr});
        break;
      case 11: {
        const std::int16_t* page = &pages[flags % 4];
        ok = gui::AddPage(caption, &pages[flags % 4]);
        if (ok)
          written.push_back({K::Page, 0, 0, 0, 0, true, 0, p::kPageCaption,
                             Cut(caption, p::kPageTextLimit), page});
        break;
      }
      default:
        ok = gui::AddPaintArea(x1, y1, x2, y2, flags & 1 ? CountPaintArea : nullptr);
        if (ok) written.push_back({K::PaintArea, x1, y1, x2, y2, true, 0, -1, {}, nullptr});
        break;
    }
    if (!ok) {
      fuzz::Check(gui::Builder().write_position == start, "a refused control left bytes behind");
      fuzz::Check(written.size() == count, "a refused control was counted");
    }
  }
  fuzz::Check(gui::EndControlList(kWindow), "the list could not be ended");

  // The list is its records back to back and one terminator, nothing more.
  const std::uint8_t* list = window.list.get();
  std::size_t end = 0;
  for (std::size_t i = 0; i < written.size(); ++i) {
    fuzz::Check(end + gui::kRecordHeaderBytes <= window.listSize, "a record runs past the list");
    fuzz::Check(list[end] == static_cast<std::uint8_t>(written[i].kind), "a record's kind is off");
    end += gui::kRecordHeaderBytes + list[end + 1];
  }
  fuzz::Check(end + 1 == window.listSize && list[end] == 0,
              "the list does not end after its records");

  // The walk: every written record in order, those of hidden pages left out.
  gui::ControlWalk walk = gui::StartWalk(window, client);
  gui::ControlView c;
  std::int32_t page = 0;
  bool hidden = false;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const Written& w = written[i];
    if (w.kind == gui::ControlKind::Page) {
      ++page;
      hidden = *w.page_variable != page;
    } else if (hidden) {
      continue;
    }
    fuzz::Check(gui::NextControl(walk, c), "the walk ended before the last record");
    fuzz::Check(c.kind == w.kind, "the walk visited a different kind");
    fuzz::Check(c.position == static_cast<std::int32_t>(i) + 1, "a record's position is off");
    fuzz::Check(c.page == page && c.page_shown == !hidden, "a record's page is off");
    fuzz::Check(c.flags == w.flags, "a record's flags changed");
    fuzz::Check(c.rect.x1 == gui::ResolveCoordinate(w.x1, client.x1, client.x2) &&
                    c.rect.y1 == gui::ResolveCoordinate(w.y1, client.y1, client.y2),
                "a record's top-left corner moved");
    if (w.whole_rect) {
      fuzz::Check(c.rect.x2 == gui::ResolveCoordinate(w.x2, client.x1, client.x2) &&
                      c.rect.y2 == gui::ResolveCoordinate(w.y2, client.y1, client.y2),
                  "a record's bottom-right corner moved");
    }
    if (w.text_at >= 0) {
      fuzz::Check(gui::ReadText(c, w.text_at) == w.text, "a record's text changed");
      fuzz::Check(gui::AfterText(c, w.text_at) <= c.payload_length, "a text runs past its record");
    }
    if (w.kind == gui::ControlKind::PaintArea &&
        gui::ReadPointer<void>(c, gui::payload::kProcedure) != nullptr) {
      ++paint_areas;
    }
  }
  fuzz::Check(!gui::NextControl(walk, c), "the walk visited a record that was not written");

  // Painting stays inside the surface and leaves the clip stack as it found it.
  const std::vector<std::uint8_t> before = surface.Snapshot();
  const base::Rect clip = gfx::Engine().Clip;
  const std::int16_t depth = gfx::Engine().ClipDepth;
  paint_area_calls = 0;
  gui::PaintWindow(kWindow, window.rect.x1, window.rect.y1, window.rect.x2, window.rect.y2);
  surface.CheckOnlyClipChanged(before, clip);
  const base::Rect& now = gfx::Engine().Clip;
  fuzz::Check(gfx::Engine().ClipDepth == depth && now.x1 == clip.x1 && now.y1 == clip.y1 &&
                  now.x2 == clip.x2 && now.y2 == clip.y2,
              "painting left the clip changed");
  fuzz::Check(paint_area_calls == (window.rolledUp ? 0 : paint_areas),
              "a shown PaintArea was not called exactly once");

  // The presses are chosen before the first one, which may close the window and free its list.
  std::vector<std::pair<std::int32_t, std::int32_t>> presses;
  walk = gui::StartWalk(window, client);
  while (gui::NextControl(walk, c)) {
    presses.emplace_back(c.rect.x1 / 2 + c.rect.x2 / 2, c.rect.y1 / 2 + c.rect.y2 / 2);
  }
  const base::Rect& r = window.rect;
  for (std::int32_t box = 0; box < 3; ++box) presses.emplace_back(r.x2 - 10 - 13 * box, r.y1 + 10);
  presses.insert(presses.end(), {{r.x1, r.y1}, {r.x2, r.y2}, {r.x1 + 1, r.y2}, {r.x2, r.y1 + 40}});
  const base::Rect surface_rect = {0, 0, kWidth - 1, kHeight - 1};
  for (const auto& [x, y] : presses) {
    const std::vector<std::uint8_t> unpressed = surface.Snapshot();
    input::Pointer().x = x;
    input::Pointer().y = y;
    input::Pointer().ButtonState = 0;
    gui::DispatchClick(kWindow);
    while (platform::KeyPressed()) platform::ReadKey();
    surface.CheckOnlyClipChanged(unpressed, surface_rect);
    fuzz::Check(gfx::Engine().ClipDepth == depth, "a press left the clip stack changed");
  }
  return 0;
}

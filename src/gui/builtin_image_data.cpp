// The pictures are drawn here as rows of characters, one character a pixel, and turned into the
// built-in image format while compiling: a character missing from the legend or a row of the
// wrong length stops the build.

#include "gui/builtin_image_data.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "gui/builtin_images.h"

namespace gui {
namespace {

struct Ink {
  char symbol;
  std::uint8_t code;
};

// Red level in bits 0-1, green in bits 2-3, blue in bits 4-5; levels 0..3 are 63, 127, 191, 255.
constexpr Ink kLegend[] = {
    {'.', kBuiltinKeyCode},  // transparent: the face shows through
    {'#', 0x00},             // (63, 63, 63), the darkest there is
    {'g', 0x15},             // (127, 127, 127)
    {'l', 0x2A},             // (191, 191, 191), the window face
    {'w', 0x3F},             // (255, 255, 255)
    {'n', 0x10},             // (63, 63, 127), navy
    {'b', 0x20},             // (63, 63, 191)
    {'B', 0x30},             // (63, 63, 255)
    {'c', 0x34},             // (63, 127, 255)
    {'s', 0x39},             // (127, 191, 255)
    {'G', 0x08},             // (63, 191, 63)
    {'h', 0x1D},             // (127, 255, 127)
};

constexpr std::uint8_t CodeOf(char symbol) {
  for (const Ink& ink : kLegend) {
    if (ink.symbol == symbol) return ink.code;
  }
  throw "a picture uses a character that is not in the legend";
}

template <std::size_t W, std::size_t H>
constexpr std::array<std::uint8_t, kBuiltinHeaderBytes + W * H> Encode(
    const std::string_view (&rows)[H]) {
  std::array<std::uint8_t, kBuiltinHeaderBytes + W * H> data{};
  data[0] = kBuiltinSignature[0];
  data[1] = kBuiltinSignature[1];
  data[2] = kBuiltinSignature[2];
  data[3] = static_cast<std::uint8_t>(W);
  data[4] = static_cast<std::uint8_t>(W >> 8);
  data[5] = static_cast<std::uint8_t>(H);
  data[6] = static_cast<std::uint8_t>(H >> 8);
  data[7] = 8;
  data[8] = kBuiltinKeyCode;  // bytes 9..11 stay 0
  for (std::size_t y = 0; y < H; ++y) {
    if (rows[y].size() != W) throw "a row of a picture has the wrong length";
    for (std::size_t x = 0; x < W; ++x) data[kBuiltinHeaderBytes + y * W + x] = CodeOf(rows[y][x]);
  }
  return data;
}

// One pixel a character; clang-format would pack the rows.
// clang-format off

// An "i" on a blue disc lit from the upper left, with a shadow falling to the lower right.
constexpr auto kMessageIcon = Encode<24, 24>({
    "........nnnnnn..........",
    "......nnnccccnnn........",
    "....nnssssccccccnn......",
    "...nnsssssscccccBnn.....",
    "..nnsssssswwccccBBnn....",
    "..nsssssswwwwcccBBBng...",
    ".nssssssswwwwnccBBBBng..",
    ".nsssssssswwnnccBBBBng..",
    "nnsssssssssnncccBBBBnng.",
    "nccssssswwwwwcccBBBBbng.",
    "ncccssssswwwwncBBBBBbng.",
    "nccccccccwwwwncBBBBbbng.",
    "nccccccccwwwwnBBBBBbbng.",
    "nncccccccwwwwnBBBBbbnng.",
    ".ncccccccwwwwnBBBBbbngg.",
    ".nBccccccwwwwnBBBbbbngg.",
    "..nBBBBBBwwwwnBBbbbnggg.",
    "..nnBBBwwwwwwwwbbbnngg..",
    "...nnBBBnnnnnnnnbnnggg..",
    "....nnBBBBbbbbbbnnggg...",
    ".....gnnnbbbbnnngggg....",
    "......ggnnnnnnggggg.....",
    "........ggggggggg.......",
    "........................",
});

// A green tick with a dark edge.
constexpr auto kProgressMark = Encode<16, 16>({
    "................",
    "................",
    "............###.",
    "...........#hG#.",
    "..........#hGG#.",
    ".........#hGG#..",
    "........#hGG#...",
    ".###...#hGG#....",
    "#hhG#.#hGG#.....",
    "#GGGG#hGG#......",
    ".#GGGGGG#.......",
    "..#GGGG#........",
    "...#GG#.........",
    "....##..........",
    "................",
    "................",
});

// Round buttons with a sunken edge: shadow on the upper left, light on the lower right.
constexpr auto kRadioUnselected = Encode<10, 10>({
    "...gggg...",
    ".gg####gg.",
    ".g#wwww#w.",
    "g#wwwwwwlw",
    "g#wwwwwwlw",
    "g#wwwwwwlw",
    "g#wwwwwwlw",
    ".glwwwwlw.",
    ".wwllllww.",
    "...wwww...",
});

constexpr auto kRadioSelected = Encode<10, 10>({
    "...gggg...",
    ".gg####gg.",
    ".g#wwww#w.",
    "g#ww##wwlw",
    "g#w####wlw",
    "g#w####wlw",
    "g#ww##wwlw",
    ".glwwwwlw.",
    ".wwllllww.",
    "...wwww...",
});

// Square boxes with the same sunken edge, empty and ticked.
constexpr auto kCheckBoxUnchecked = Encode<11, 11>({
    "ggggggggggw",
    "g########lw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "g#wwwwwwwlw",
    "glllllllllw",
    "wwwwwwwwwww",
});

constexpr auto kCheckBoxChecked = Encode<11, 11>({
    "ggggggggggw",
    "g########lw",
    "g#wwwwwwwlw",
    "g#wwwww##lw",
    "g#wwww###lw",
    "g#w#w###wlw",
    "g#w####wwlw",
    "g#w###wwwlw",
    "g#ww#wwwwlw",
    "glllllllllw",
    "wwwwwwwwwww",
});

// clang-format on

}  // namespace

const std::uint8_t* const kMessageIconData = kMessageIcon.data();
const std::uint8_t* const kProgressMarkData = kProgressMark.data();
const std::uint8_t* const kRadioUnselectedData = kRadioUnselected.data();
const std::uint8_t* const kRadioSelectedData = kRadioSelected.data();
const std::uint8_t* const kCheckBoxUncheckedData = kCheckBoxUnchecked.data();
const std::uint8_t* const kCheckBoxCheckedData = kCheckBoxChecked.data();

}  // namespace gui

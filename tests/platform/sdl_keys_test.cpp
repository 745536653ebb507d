#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

namespace {

using platform::sdl::CharactersForText;
using platform::sdl::KeyCodeForKey;
using platform::sdl::ModifierBits;

struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::uint32_t expected;
};

TEST(SdlKeysTest, KeyPressesBecomeBridgeCodes) {
  const KeyCase cases[] = {
      // Character keys bring nothing themselves: their character comes as text.
      {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 0},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, 13},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, 13},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, 9},
      {"Shift+Tab stays Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, 9},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, 8},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, 27},
      {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, 1},
      {"Ctrl+c", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, 3},
      {"Ctrl+v", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, 22},
      {"Ctrl+z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, 26},
      // A German layout: the key in the Y position is marked Z.
      {"Ctrl+z on QWERTZ", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, 26},
      // A layout without Latin letters: the key's position decides.
      {"Ctrl+c on a Cyrillic layout", SDL_SCANCODE_C, 0x441, KMOD_LCTRL, 3},
      {"Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, 0x12D},
      {"right Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, 0x12D},
      {"Alt+Shift+X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LSHIFT, 0x12D},
      {"Alt+a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, 0x11E},
      {"Alt+q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, 0x110},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, 0x148},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, 0x14B},
      {"Shift+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, 0x14B},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, 0x14D},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, 0x150},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, 0x147},
      {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, 0x14F},
      {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, 0x149},
      {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, 0x151},
      {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, 0x152},
      {"Ctrl+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LCTRL, 0x152},
      {"Shift+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT, 0x152},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, 0x153},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, 0x13B},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, 0x144},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, 0x185},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, 0x186},
      // NumLock off: the keypad is a second set of editing keys.
      {"keypad 7 as Home", SDL_SCANCODE_KP_7, SDLK_HOME, KMOD_NONE, 0x147},
      {"keypad 1 as End", SDL_SCANCODE_KP_1, SDLK_END, KMOD_NONE, 0x14F},
      {"keypad 4 as Left", SDL_SCANCODE_KP_4, SDLK_LEFT, KMOD_NONE, 0x14B},
      {"keypad 6 as Right", SDL_SCANCODE_KP_6, SDLK_RIGHT, KMOD_NONE, 0x14D},
      {"keypad 8 as Up", SDL_SCANCODE_KP_8, SDLK_UP, KMOD_NONE, 0x148},
      {"keypad 2 as Down", SDL_SCANCODE_KP_2, SDLK_DOWN, KMOD_NONE, 0x150},
      {"keypad 0 as Insert", SDL_SCANCODE_KP_0, SDLK_INSERT, KMOD_NONE, 0x152},
      {"keypad . as Delete", SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, KMOD_NONE, 0x153},
      // NumLock on: its digits come as text.
      {"keypad 7 with NumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 0},
      {"keypad . with NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 0},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0},
      {"Alt alone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0},
      {"Ctrl+1 has no code", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, 0},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyCodeForKey(c.scancode, c.key, c.modifiers), c.expected) << c.name;
  }
}

TEST(SdlKeysTest, TextBecomesLatin1CharactersUnlessCtrlOrAltIsHeld) {
  struct Case {
    const char* utf8;
    std::uint16_t modifiers;
    std::string expected;
  } const cases[] = {
      {"a", KMOD_NONE, "a"},
      {"A", KMOD_LSHIFT, "A"},
      {"\xC3\xA9", KMOD_NONE, "\xE9"},  // é
      {"\xC3\xBF", KMOD_NONE, "\xFF"},  // ÿ, the last Latin-1 character
      {"\xC2\xA0", KMOD_NONE, "\xA0"},  // no-break space
      {"\xE2\x82\xAC", KMOD_NONE, ""},  // € has no Latin-1 code
      {"a\xF0\x9F\x98\x80"
       "b",
       KMOD_NONE, "ab"},  // an emoji between two letters
      {"x", KMOD_LALT, ""},
      {"x", KMOD_RALT, ""},
      {"c", KMOD_LCTRL, ""},
      {"7", KMOD_NUM, "7"},
      {"q", KMOD_CAPS, "q"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharactersForText(c.utf8, c.modifiers), c.expected)
        << c.utf8 << " with modifiers " << c.modifiers;
  }
}

TEST(SdlKeysTest, ModifierStateBecomesTheLibraryBits) {
  struct Case {
    std::uint16_t modifiers;
    std::uint32_t expected;
  } const cases[] = {
      {KMOD_NONE, 0},
      {KMOD_LCTRL, 0x01},
      {KMOD_RCTRL, 0x01},
      {KMOD_LSHIFT, 0x08},
      {KMOD_RSHIFT, 0x10},
      {KMOD_LSHIFT | KMOD_RSHIFT | KMOD_LCTRL, 0x19},
      {KMOD_LALT | KMOD_NUM | KMOD_CAPS, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModifierBits(c.modifiers), c.expected) << "modifiers " << c.modifiers;
  }
}

}  // namespace

/*
 * Tests the three SDL key helpers against tables of input cases, each run in a loop that names the
 * failing case. KeyCodeForKey gives codes only for keys that produce no text: a plain or shifted
 * letter gives 0, because its character arrives separately through CharactersForText.
 * CharactersForText returns nothing while Ctrl or Alt is held, so such a chord comes only from
 * KeyCodeForKey and is reported once. ModifierBits packs SDL's modifier state into another bit
 * set.
 */
#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include "platform/key_codes.h"

namespace {

using platform::kExtendedKey;
using platform::kKeyAltX;
using platform::kKeyBackspace;
using platform::kKeyCtrlA;
using platform::kKeyCtrlC;
using platform::kKeyCtrlV;
using platform::kKeyDelete;
using platform::kKeyDown;
using platform::kKeyEnd;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeyHome;
using platform::kKeyInsert;
using platform::kKeyLeft;
using platform::kKeyRight;
using platform::kKeyTab;
using platform::kKeyUp;
using platform::kScanF1;
using platform::kScanF10;
using platform::kScanF11;
using platform::kScanF12;
using platform::kScanPageDown;
using platform::kScanPageUp;
using platform::sdl::CharactersForText;
using platform::sdl::KeyCodeForKey;
using platform::sdl::ModifierBits;

// One key event as SDL reports it, with the physical scancode, the layout's keycode and the
// modifier state, plus the code expected back; 0 means the press yields no code.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode key;
  std::uint16_t modifiers;
  std::uint32_t expected;
};

// The table shows that Shift never changes a navigation or editing key ("Shift+Tab" and
// "Shift+Left" keep their plain codes). Under Alt, Shift is ignored too. A Latin keycode decides
// Ctrl+letter, so QWERTZ gives 26 from the Y position. A non-Latin keycode such as 0x441 falls
// back to the scancode. Ctrl with a digit has no code.
TEST(SdlKeysTest, KeyPressesBecomeBridgeCodes) {
  const KeyCase cases[] = {
      // Character keys bring nothing themselves: their character comes as text.
      {"a", SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 0},
      {"Shift+a", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, 0},
      {"space", SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_NONE, 0},
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, kKeyEnter},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, kKeyEnter},
      {"Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, kKeyTab},
      {"Shift+Tab stays Tab", SDL_SCANCODE_TAB, SDLK_TAB, KMOD_RSHIFT, kKeyTab},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, kKeyBackspace},
      {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, kKeyEscape},
      {"Ctrl+a", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, kKeyCtrlA},
      {"Ctrl+c", SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL, kKeyCtrlC},
      {"Ctrl+v", SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL, kKeyCtrlV},
      {"Ctrl+z", SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL, 26},
      // A German layout: the key in the Y position is marked Z.
      {"Ctrl+z on QWERTZ", SDL_SCANCODE_Y, SDLK_z, KMOD_LCTRL, 26},
      // A layout without Latin letters: the key's position decides.
      {"Ctrl+c on a Cyrillic layout", SDL_SCANCODE_C, 0x441, KMOD_LCTRL, kKeyCtrlC},
      {"Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_LALT, kKeyAltX},
      {"right Alt+x", SDL_SCANCODE_X, SDLK_x, KMOD_RALT, kKeyAltX},
      {"Alt+Shift+X", SDL_SCANCODE_X, SDLK_x, KMOD_LALT | KMOD_LSHIFT, kKeyAltX},
      // Alt+letter: the letter key's scan code, 0x1E for A, 0x10 for Q.
      {"Alt+a", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, kExtendedKey | 0x1E},
      {"Alt+q", SDL_SCANCODE_Q, SDLK_q, KMOD_LALT, kExtendedKey | 0x10},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, kKeyUp},
      {"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, kKeyLeft},
      {"Shift+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, kKeyLeft},
      {"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, kKeyRight},
      {"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, kKeyDown},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, kKeyHome},
      {"End", SDL_SCANCODE_END, SDLK_END, KMOD_NONE, kKeyEnd},
      {"PageUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, kExtendedKey | kScanPageUp},
      {"PageDown", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, kExtendedKey | kScanPageDown},
      {"Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, kKeyInsert},
      {"Ctrl+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LCTRL, kKeyInsert},
      {"Shift+Insert", SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT, kKeyInsert},
      {"Delete", SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, kKeyDelete},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, kExtendedKey | kScanF1},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, kExtendedKey | kScanF10},
      {"F11", SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, kExtendedKey | kScanF11},
      {"F12", SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, kExtendedKey | kScanF12},
      // NumLock off: the keypad is a second set of editing keys.
      {"keypad 7 as Home", SDL_SCANCODE_KP_7, SDLK_HOME, KMOD_NONE, kKeyHome},
      {"keypad 1 as End", SDL_SCANCODE_KP_1, SDLK_END, KMOD_NONE, kKeyEnd},
      {"keypad 4 as Left", SDL_SCANCODE_KP_4, SDLK_LEFT, KMOD_NONE, kKeyLeft},
      {"keypad 6 as Right", SDL_SCANCODE_KP_6, SDLK_RIGHT, KMOD_NONE, kKeyRight},
      {"keypad 8 as Up", SDL_SCANCODE_KP_8, SDLK_UP, KMOD_NONE, kKeyUp},
      {"keypad 2 as Down", SDL_SCANCODE_KP_2, SDLK_DOWN, KMOD_NONE, kKeyDown},
      {"keypad 0 as Insert", SDL_SCANCODE_KP_0, SDLK_INSERT, KMOD_NONE, kKeyInsert},
      {"keypad . as Delete", SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, KMOD_NONE, kKeyDelete},
      // NumLock on: its digits come as text.
      {"keypad 7 with NumLock", SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, 0},
      {"keypad . with NumLock", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NUM, 0},
      {"Shift alone", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, 0},
      {"Alt alone", SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, 0},
      {"Ctrl+1 has no code", SDL_SCANCODE_1, SDLK_1, KMOD_LCTRL, 0},
  };
  // EXPECT_EQ rather than ASSERT_EQ lets every case run, so one failure does not hide the others.
  for (const KeyCase& c : cases) {
    EXPECT_EQ(KeyCodeForKey(c.scancode, c.key, c.modifiers), c.expected) << c.name;
  }
}

// Characters up to 0xFF become one Latin-1 byte, and anything above is dropped one character at a
// time: "a", emoji, "b" gives "ab", not an empty string. Either Alt or Ctrl suppresses the text,
// but NumLock and CapsLock do not.
TEST(SdlKeysTest, TextBecomesLatin1CharactersUnlessCtrlOrAltIsHeld) {
  struct Case {
    const char* utf8;
    std::uint16_t modifiers;
    // A std::string rather than a char pointer, because expected bytes go above 0x7F and the €
    // case expects an empty result.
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

// Left and right Ctrl share bit 0x01, while the two Shift keys get separate bits, and bits combine
// by OR: LSHIFT|RSHIFT|LCTRL is 0x08|0x10|0x01 = 0x19. Alt, NumLock and CapsLock contribute
// nothing.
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

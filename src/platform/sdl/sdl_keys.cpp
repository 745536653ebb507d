/*
 * Turns SDL key presses and text input into the bridge's codes. KeyCodeForKey tries, in order,
 * Alt+letter as an extended scan code by position, Ctrl+letter, the Enter, Tab, Backspace and
 * Escape keys, and then the editing, function and keypad keys, returning 0 when none match. Text
 * goes through CharactersForText or KeysForText, which yield nothing under Ctrl or Alt.
 * AltGrCharacters tells right-Alt text that is a real AltGr character apart from a plain Alt
 * shortcut, and ModifierBits maps SDL's modifier flags to the display library's bits.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <optional>

#include "platform/display_library.h"
#include "platform/key_codes.h"
#include "platform/latin1.h"

namespace platform::sdl {
namespace {

// PC scan codes of the letter keys A..Z, by position.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Pairs a physical SDL key with the scan code that is combined with kExtendedKey.
struct ScanCode {
  SDL_Scancode key;
  std::uint8_t scan;
};

// This table is searched before the keypad one, so these keys match whatever the NumLock state.
constexpr std::array kEditingKeys = {
    ScanCode{SDL_SCANCODE_HOME, kScanHome},     ScanCode{SDL_SCANCODE_UP, kScanUp},
    ScanCode{SDL_SCANCODE_PAGEUP, kScanPageUp}, ScanCode{SDL_SCANCODE_LEFT, kScanLeft},
    ScanCode{SDL_SCANCODE_RIGHT, kScanRight},   ScanCode{SDL_SCANCODE_END, kScanEnd},
    ScanCode{SDL_SCANCODE_DOWN, kScanDown},     ScanCode{SDL_SCANCODE_PAGEDOWN, kScanPageDown},
    ScanCode{SDL_SCANCODE_INSERT, kScanInsert}, ScanCode{SDL_SCANCODE_DELETE, kScanDelete},
    ScanCode{SDL_SCANCODE_F1, kScanF1},         ScanCode{SDL_SCANCODE_F2, kScanF2},
    ScanCode{SDL_SCANCODE_F3, kScanF3},         ScanCode{SDL_SCANCODE_F4, kScanF4},
    ScanCode{SDL_SCANCODE_F5, kScanF5},         ScanCode{SDL_SCANCODE_F6, kScanF6},
    ScanCode{SDL_SCANCODE_F7, kScanF7},         ScanCode{SDL_SCANCODE_F8, kScanF8},
    ScanCode{SDL_SCANCODE_F9, kScanF9},         ScanCode{SDL_SCANCODE_F10, kScanF10},
    ScanCode{SDL_SCANCODE_F11, kScanF11},       ScanCode{SDL_SCANCODE_F12, kScanF12},
};

// With NumLock off the keypad is a second set of editing keys; with it on, its digits arrive
// as text.
constexpr std::array kKeypadEditingKeys = {
    ScanCode{SDL_SCANCODE_KP_7, kScanHome},         ScanCode{SDL_SCANCODE_KP_8, kScanUp},
    ScanCode{SDL_SCANCODE_KP_9, kScanPageUp},       ScanCode{SDL_SCANCODE_KP_4, kScanLeft},
    ScanCode{SDL_SCANCODE_KP_5, kScanKeypadCentre}, ScanCode{SDL_SCANCODE_KP_6, kScanRight},
    ScanCode{SDL_SCANCODE_KP_1, kScanEnd},          ScanCode{SDL_SCANCODE_KP_2, kScanDown},
    ScanCode{SDL_SCANCODE_KP_3, kScanPageDown},     ScanCode{SDL_SCANCODE_KP_0, kScanInsert},
    ScanCode{SDL_SCANCODE_KP_PERIOD, kScanDelete},
};

// A linear search where the first match wins; nullopt lets the caller try the next table.
template <std::size_t N>
std::optional<std::uint8_t> Find(const std::array<ScanCode, N>& table, SDL_Scancode key) {
  for (const ScanCode& entry : table) {
    if (entry.key == key) return entry.scan;
  }
  return std::nullopt;
}

// 0..25 for a letter key, else -1. The layout's letter counts (Ctrl+C copies the key marked
// C); keys of non-Latin layouts fall back to their position.
int LetterIndex(SDL_Scancode scancode, SDL_Keycode key) {
  // The keycode is tried first, so the layout decides. On a layout that puts 'a' on the key in the
  // Q position, that key gives 0, not 16.
  if (key >= SDLK_a && key <= SDLK_z) return key - SDLK_a;
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return scancode - SDL_SCANCODE_A;
  return -1;
}

// A key's own character in UTF-8, as its text input would spell it.
std::string Utf8Of(SDL_Keycode key) {
  // Encodes code points below U+10000 only; larger ones give an empty string, which matches no
  // text.
  std::string utf8;
  const auto code = static_cast<std::uint32_t>(key);
  if (code < 0x80) {
    utf8 += static_cast<char>(code);
  } else if (code < 0x800) {
    // Example: é, U+00E9, gives 0xC0|3 = 0xC3 and 0x80|0x29 = 0xA9.
    utf8 += static_cast<char>(0xC0 | (code >> 6));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    utf8 += static_cast<char>(0xE0 | (code >> 12));
    utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (code & 0x3F));
  }
  return utf8;
}

bool IsOwnCharacter(std::string_view utf8, SDL_Keycode key) {
  // Keycodes built from a scancode have no character of their own.
  if (key & SDLK_SCANCODE_MASK) return false;
  if (utf8 == Utf8Of(key)) return true;
  // The capital of a letter key also counts, so Shift+a typing "A" is still the key's own
  // character.
  return key >= SDLK_a && key <= SDLK_z && utf8.size() == 1 && utf8[0] == key - SDLK_a + 'A';
}

}  // namespace

std::uint32_t KeyCodeForKey(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers) {
  // Alt+letter is the letter key's scan code, as on a PC keyboard: by position.
  if ((modifiers & KMOD_ALT) && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    // The index is the key's position, so the same physical key gives the same code on every
    // layout.
    return kExtendedKey | kLetterScanCodes[scancode - SDL_SCANCODE_A];
  }
  const int letter = LetterIndex(scancode, key);
  // Ctrl+letter gives 1 to 26, so Ctrl+C gives 3. Alt is checked first, so Ctrl+Alt+letter gives
  // the Alt code.
  if ((modifiers & KMOD_CTRL) && letter >= 0) return static_cast<std::uint32_t>(letter + 1);
  switch (key) {
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return kKeyEnter;
    case SDLK_TAB:
      return kKeyTab;
    case SDLK_BACKSPACE:
      return kKeyBackspace;
    case SDLK_ESCAPE:
      return kKeyEscape;
    default:
      break;
  }
  auto scan = Find(kEditingKeys, scancode);
  // The keypad acts as editing keys only when no other key matched and NumLock is off.
  if (!scan && !(modifiers & KMOD_NUM)) scan = Find(kKeypadEditingKeys, scancode);
  return scan ? kExtendedKey | *scan : 0;
}

std::string CharactersForText(std::string_view utf8, std::uint16_t modifiers) {
  // Right Alt counts as Alt here too; AltGr text reaches the program through TakeAltGrText, which
  // calls KeysForText with KMOD_NONE.
  if (modifiers & (KMOD_CTRL | KMOD_ALT)) return {};
  return Utf8ToLatin1(utf8);
}

std::string KeysForText(std::string_view utf8, std::uint16_t modifiers) {
  if (modifiers & (KMOD_CTRL | KMOD_ALT)) return {};
  return PathText(utf8);
}

std::optional<std::string> AltGrCharacters(std::string_view utf8, SDL_Keycode key,
                                           std::uint16_t modifiers) {
  // Left Alt held means a shortcut even if right Alt is also down, and empty text has nothing to
  // give.
  if (!(modifiers & KMOD_RALT) || (modifiers & KMOD_LALT) || utf8.empty()) return std::nullopt;
  if (IsOwnCharacter(utf8, key)) return std::nullopt;
  return Utf8ToLatin1(utf8);
}

// Alt and NumLock have no bit and are dropped.
std::uint32_t ModifierBits(std::uint16_t modifiers) {
  std::uint32_t bits = 0;
  if (modifiers & KMOD_CTRL) bits |= kModifierCtrl;
  if (modifiers & KMOD_LSHIFT) bits |= kModifierLeftShift;
  if (modifiers & KMOD_RSHIFT) bits |= kModifierRightShift;
  return bits;
}

}  // namespace platform::sdl

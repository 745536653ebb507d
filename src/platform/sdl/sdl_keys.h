#pragma once

// SDL key presses and text input turned into the bridge's key codes (platform/key_codes.h):
// characters as Latin-1, Ctrl+letter, the keys that have a code of their own, and keys without
// a character, Alt+letter among them, as their PC scan code.

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::sdl {

// The code a key press brings by itself, or 0 when it brings none: a character key's
// character arrives separately as text input.
std::uint32_t KeyCodeForKey(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers);

// The Latin-1 characters of a text-input event, given the modifiers of the key press it came
// from. Characters Latin-1 lacks are dropped; with Ctrl or Alt held there are none, because
// that key press has already brought its own code.
std::string CharactersForText(std::string_view utf8, std::uint16_t modifiers);

// What a text-input event types, as a path text holds it: CharactersForText, with the
// characters Latin-1 lacks kept in UTF-8.
std::string KeysForText(std::string_view utf8, std::uint16_t modifiers);

// The Latin-1 characters of the text a key press brings when AltGr made it: right Alt held
// without left Alt (some setups report AltGr with Ctrl besides), and a text other than the key's
// own character, which is all that right Alt as a plain Alt key brings. None when the press is
// an Alt or Ctrl shortcut, whose text CharactersForText drops.
std::optional<std::string> AltGrCharacters(std::string_view utf8, SDL_Keycode key,
                                           std::uint16_t modifiers);

// SDL's modifier state as the display library's bits: 0x01 Ctrl, 0x08 left Shift,
// 0x10 right Shift.
std::uint32_t ModifierBits(std::uint16_t modifiers);

}  // namespace platform::sdl

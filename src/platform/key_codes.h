#pragma once

// The key codes the display bridge queues (PutKey, the key message) and the program reads
// (ReadKey). A key with a character is that character's Latin-1 code, 1..255; Ctrl+letter is
// 1..26. A key without a character is kExtendedKey plus its PC scan code, and ReadKey hands it
// out as two codes: 0, then the scan code. Alt+letter arrives that way as the letter key's scan
// code, and the window's close request is queued as Alt+X.

#include <cstdint>

namespace platform {

// Keys whose code is a character.
inline constexpr std::uint8_t kKeyCtrlA = 1;
inline constexpr std::uint8_t kKeyCtrlC = 3;
inline constexpr std::uint8_t kKeyBackspace = 8;
inline constexpr std::uint8_t kKeyTab = 9;
inline constexpr std::uint8_t kKeyEnter = 13;
inline constexpr std::uint8_t kKeyCtrlV = 22;
inline constexpr std::uint8_t kKeyEscape = 27;
inline constexpr std::uint8_t kKeySpace = 32;

inline constexpr std::uint32_t kExtendedKey = 0x100;

// PC scan codes of the keys without a character, as the second code of ReadKey.
inline constexpr std::uint8_t kScanAltX = 0x2D;
inline constexpr std::uint8_t kScanF1 = 0x3B;
inline constexpr std::uint8_t kScanF2 = 0x3C;
inline constexpr std::uint8_t kScanF3 = 0x3D;
inline constexpr std::uint8_t kScanF4 = 0x3E;
inline constexpr std::uint8_t kScanF5 = 0x3F;
inline constexpr std::uint8_t kScanF6 = 0x40;
inline constexpr std::uint8_t kScanF7 = 0x41;
inline constexpr std::uint8_t kScanF8 = 0x42;
inline constexpr std::uint8_t kScanF9 = 0x43;
inline constexpr std::uint8_t kScanF10 = 0x44;
inline constexpr std::uint8_t kScanHome = 0x47;
inline constexpr std::uint8_t kScanUp = 0x48;
inline constexpr std::uint8_t kScanPageUp = 0x49;
inline constexpr std::uint8_t kScanLeft = 0x4B;
inline constexpr std::uint8_t kScanKeypadCentre = 0x4C;  // keypad 5 with NumLock off
inline constexpr std::uint8_t kScanRight = 0x4D;
inline constexpr std::uint8_t kScanEnd = 0x4F;
inline constexpr std::uint8_t kScanDown = 0x50;
inline constexpr std::uint8_t kScanPageDown = 0x51;
inline constexpr std::uint8_t kScanInsert = 0x52;
inline constexpr std::uint8_t kScanDelete = 0x53;
inline constexpr std::uint8_t kScanF11 = 0x85;
inline constexpr std::uint8_t kScanF12 = 0x86;

// Whole codes of keys without a character, as PutKey takes them.
inline constexpr std::uint32_t kKeyAltX = kExtendedKey | kScanAltX;
inline constexpr std::uint32_t kKeyHome = kExtendedKey | kScanHome;
inline constexpr std::uint32_t kKeyUp = kExtendedKey | kScanUp;
inline constexpr std::uint32_t kKeyPageUp = kExtendedKey | kScanPageUp;
inline constexpr std::uint32_t kKeyLeft = kExtendedKey | kScanLeft;
inline constexpr std::uint32_t kKeyRight = kExtendedKey | kScanRight;
inline constexpr std::uint32_t kKeyEnd = kExtendedKey | kScanEnd;
inline constexpr std::uint32_t kKeyDown = kExtendedKey | kScanDown;
inline constexpr std::uint32_t kKeyPageDown = kExtendedKey | kScanPageDown;
inline constexpr std::uint32_t kKeyInsert = kExtendedKey | kScanInsert;
inline constexpr std::uint32_t kKeyDelete = kExtendedKey | kScanDelete;

}  // namespace platform

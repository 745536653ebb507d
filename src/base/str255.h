#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

namespace base {

// A text of at most 255 bytes with its length in a leading byte. Anything that does not fit
// is cut silently, so building texts never fails.
struct Str255 {
  static constexpr std::size_t kCapacity = 255;

  std::uint8_t length = 0;
  std::array<char, kCapacity> chars{};

  Str255() = default;
  Str255(std::string_view text) { Assign(text); }  // NOLINT: texts convert freely
  Str255(const char* text) : Str255(std::string_view(text)) {}
  Str255(const std::string& text) : Str255(std::string_view(text)) {}

  void Assign(std::string_view text);
  void Append(std::string_view text);
  void Append(char c) { Append(std::string_view(&c, 1)); }

  std::size_t size() const { return length; }
  bool empty() const { return length == 0; }
  std::string_view view() const { return {chars.data(), length}; }
  std::string str() const { return std::string(view()); }
  char operator[](std::size_t i) const { return chars[i]; }
  char& operator[](std::size_t i) { return chars[i]; }

  Str255& operator+=(std::string_view text) {
    Append(text);
    return *this;
  }
  friend Str255 operator+(Str255 left, std::string_view right) {
    left.Append(right);
    return left;
  }
  friend bool operator==(const Str255& a, const Str255& b) { return a.view() == b.view(); }
  friend bool operator==(const Str255& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const Str255& a, const char* b) { return a.view() == b; }
};

std::ostream& operator<<(std::ostream& out, const Str255& text);

static_assert(sizeof(Str255) == 256, "length byte plus 255 bytes");

}  // namespace base

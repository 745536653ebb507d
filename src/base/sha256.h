#pragma once

// SHA-256 (FIPS 180-4), fed in pieces as data streams past: the package's files are hashed while
// they are copied, and the install record keeps the digests to check an installation against.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace base {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  // The digest of everything fed so far; the object starts over afterwards.
  Sha256Digest Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_;
  std::size_t pending_size_ = 0;
  std::uint64_t total_size_ = 0;
};

Sha256Digest Sha256Of(std::string_view data);
// 64 lower-case hexadecimal digits.
std::string DigestHex(const Sha256Digest& digest);
// The digest spelt by 64 hexadecimal digits of either case; false for anything else.
bool ParseDigestHex(std::string_view text, Sha256Digest& digest);

}  // namespace base

#pragma once

// SHA-256 (FIPS 180-4), fed in pieces as data streams past: the package's files are hashed while
// they are copied, and the install record keeps the digests to check an installation against.
// The hashing itself is the system's crypto library's, which uses the processor's SHA
// instructions where it has them; only the spelling of digests is ours.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The crypto library's digest types, so that only sha256.cpp sees its headers.
struct evp_md_st;
struct evp_md_ctx_st;

namespace base {

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  // The digest of everything fed so far; the object starts over afterwards.
  Sha256Digest Finish();

 private:
  struct FreeMethod {
    void operator()(evp_md_st* method) const;
  };
  struct FreeContext {
    void operator()(evp_md_ctx_st* context) const;
  };

  std::unique_ptr<evp_md_st, FreeMethod> method_;
  std::unique_ptr<evp_md_ctx_st, FreeContext> context_;
};

Sha256Digest Sha256Of(std::string_view data);
// 64 lower-case hexadecimal digits.
std::string DigestHex(const Sha256Digest& digest);
// The digest spelt by 64 hexadecimal digits of either case; false for anything else.
bool ParseDigestHex(std::string_view text, Sha256Digest& digest);

}  // namespace base

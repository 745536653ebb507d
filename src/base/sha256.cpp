/*
 * Computes SHA-256 digests through the system crypto library and spells them in hexadecimal both
 * ways. A Sha256 object fetches the algorithm and a context once, takes any number of Update
 * calls, and Finish returns the digest and restarts the context so the same object can hash a new
 * stream. Any failure of the library prints the step that failed and aborts.
 */
#include "base/sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>

namespace base {
namespace {

// Gives the value 0..15 of a hex digit of either case, so 'B' gives 11, and -1 for any other
// character, which ParseDigestHex takes as a refusal.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The library fails only when it cannot have memory or finds no SHA-256 at all (a broken
// configuration of it): no digest could be trusted then, so nothing goes on.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "SHA-256 from the system's crypto library failed: %s\n", what);
  std::abort();
}

}  // namespace

void Sha256::FreeMethod::operator()(evp_md_st* method) const {
  EVP_MD_free(method);
}

void Sha256::FreeContext::operator()(evp_md_ctx_st* context) const {
  EVP_MD_CTX_free(context);
}

Sha256::Sha256() : method_(EVP_MD_fetch(nullptr, "SHA256", nullptr)), context_(EVP_MD_CTX_new()) {
  Require(method_ && context_, "no SHA-256");
  Require(EVP_DigestInit_ex2(context_.get(), method_.get(), nullptr) == 1, "start");
}

void Sha256::Update(const void* data, std::size_t size) {
  Require(EVP_DigestUpdate(context_.get(), data, size) == 1, "update");
}

Sha256Digest Sha256::Finish() {
  Sha256Digest digest;
  unsigned int size = 0;
  Require(EVP_DigestFinal_ex(context_.get(), digest.data(), &size) == 1 && size == digest.size(),
          "finish");
  // Restarting here is what lets the same object hash a second stream after Finish.
  Require(EVP_DigestInit_ex2(context_.get(), method_.get(), nullptr) == 1, "start");
  return digest;
}

Sha256Digest Sha256Of(std::string_view data) {
  Sha256 hash;
  hash.Update(data.data(), data.size());
  return hash.Finish();
}

std::string DigestHex(const Sha256Digest& digest) {
  std::string text;
  text.reserve(64);
  for (const std::uint8_t byte : digest) {
    text += "0123456789abcdef"[byte >> 4];
    text += "0123456789abcdef"[byte & 15];
  }
  return text;
}

bool ParseDigestHex(std::string_view text, Sha256Digest& digest) {
  if (text.size() != 64) return false;
  for (std::size_t i = 0; i < 32; ++i) {
    const int high = HexValue(text[2 * i]);
    const int low = HexValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return false;
    // For example, "a7" gives 10 << 4 | 7, which is 167.
    digest[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

}  // namespace base

/*
 * Checks the SHA-256 helpers: Sha256Of against fixed digests, incremental Update and Finish
 * against the one-shot result, and DigestHex with ParseDigestHex for round trips and malformed
 * text.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace base {
namespace {

// The published test vectors, and lengths around the padding's block boundary (55, 56, 64 bytes),
// where a mistake in the tail shows.
TEST(Sha256Test, KnownDigests) {
  const struct {
    std::string input;
    const char* digest;
  } kCases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : kCases) {
    // Streams the size rather than the input, since one input is a million bytes.
    EXPECT_EQ(DigestHex(Sha256Of(c.input)), c.digest) << c.input.size() << " bytes";
  }
}

// Fed in uneven pieces, the digest is that of the whole; Finish starts the object over.
TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
  std::string data;
  // Bytes depend on position, so a misplaced piece changes the digest; for i = 20 the value is
  // 20*7 + 20/13 = 141, and values past 255 wrap modulo 256.
  for (int i = 0; i < 1000; ++i) data += static_cast<char>(i * 7 + i / 13);
  const Sha256Digest whole = Sha256Of(data);
  Sha256 hash;
  // Piece sizes run 1, 4, 13, 40, 24, 73, ... (n*3 % 97 + 1), always 1 to 97, so pieces end at
  // uneven points within blocks; min trims the last piece to what remains.
  for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 % 97 + 1) {
    hash.Update(data.data() + at, std::min(piece, data.size() - at));
  }
  EXPECT_EQ(hash.Finish(), whole);
  // With no Update since the first Finish, the second Finish yields the empty input's digest.
  EXPECT_EQ(DigestHex(hash.Finish()), DigestHex(Sha256Of("")));
}

TEST(Sha256Test, HexRoundTripAndRejects) {
  const Sha256Digest digest = Sha256Of("abc");
  Sha256Digest parsed{};
  ASSERT_TRUE(ParseDigestHex(DigestHex(digest), parsed));
  EXPECT_EQ(parsed, digest);
  std::string upper = DigestHex(digest);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(ParseDigestHex(upper, parsed));
  EXPECT_EQ(parsed, digest);
  // Rejected: empty text, 63 or 65 digits, and a last character that is no hex digit.
  for (const std::string& bad :
       {std::string(), DigestHex(digest).substr(1), DigestHex(digest) + "0",
        std::string(63, '0') + "g", std::string(63, '0') + " "}) {
    EXPECT_FALSE(ParseDigestHex(bad, parsed)) << bad;
  }
}

}  // namespace
}  // namespace base

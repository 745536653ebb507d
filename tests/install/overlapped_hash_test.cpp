#include "install/overlapped_hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace install {
namespace {

constexpr std::size_t kBlock = 64;

// Bytes that differ from block to block and from file to file, so a block hashed twice, skipped,
// out of order or overwritten before it was hashed changes the digest.
std::string Bytes(std::size_t size, int seed) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 31 + i / 7 + seed);
  return bytes;
}

// Files of every shape one after another through one hasher, in whole and part blocks: from
// nothing, through a part block and exactly one, to many more blocks than it holds at once.
TEST(OverlappedHashTest, EachFileGivesTheDigestOfItsBytes) {
  const std::size_t kSizes[] = {0, 1, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock, 40 * kBlock + 5,
                                0, 7};
  OverlappedHash hash(kBlock);
  int seed = 0;
  for (const std::size_t size : kSizes) {
    const std::string file = Bytes(size, ++seed);
    for (std::size_t at = 0; at < size; at += kBlock) {
      const std::size_t n = std::min(kBlock, size - at);
      std::memcpy(hash.Next(), file.data() + at, n);
      hash.Hand(n);
    }
    EXPECT_EQ(hash.Finish(), base::Sha256Of(file)) << size << " bytes";
  }
}

// A file given up half-way leaves nothing behind for the next one once Finish is called.
TEST(OverlappedHashTest, FinishStartsOverAfterAFileGivenUp) {
  OverlappedHash hash(kBlock);
  for (int i = 0; i < 20; ++i) {
    std::memcpy(hash.Next(), Bytes(kBlock, i).data(), kBlock);
    hash.Hand(kBlock);
  }
  hash.Finish();
  const std::string file = Bytes(2 * kBlock, 99);
  std::memcpy(hash.Next(), file.data(), kBlock);
  hash.Hand(kBlock);
  std::memcpy(hash.Next(), file.data() + kBlock, kBlock);
  hash.Hand(kBlock);
  EXPECT_EQ(hash.Finish(), base::Sha256Of(file));
}

// A hasher ended with blocks still waiting to be hashed neither hangs nor leaves its thread
// behind.
TEST(OverlappedHashTest, EndsWithBlocksStillHanded) {
  OverlappedHash hash(kBlock);
  for (int i = 0; i < 5; ++i) {
    std::memcpy(hash.Next(), Bytes(kBlock, i).data(), kBlock);
    hash.Hand(kBlock);
  }
}

}  // namespace
}  // namespace install

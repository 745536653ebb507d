/*
 * Str255 keeps at most 255 bytes, cutting silently when built or appended to, and stores any byte
 * values.
 */
#include "base/str255.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Str255Test, TextsLongerThan255BytesAreCutSilently) {
  const std::string long_text(300, 'x');
  base::Str255 text(long_text);
  EXPECT_EQ(text.size(), 255u);
  text += "more";
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view(), long_text.substr(0, 255));
}

TEST(Str255Test, AppendingFillsUpToTheCapacity) {
  base::Str255 text(std::string(250, 'a'));
  // 250 + 7 bytes would make 257, so only "bcdef" fits.
  text += "bcdefgh";
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(text.view().substr(250), "bcdef");
}

TEST(Str255Test, KeepsZeroBytesAndHighLatin1) {
  // The explicit length keeps the zero byte, where a C string would end.
  const std::string raw("a\0\xff", 3);
  EXPECT_EQ(base::Str255(raw).view(), raw);
}

}  // namespace

#include "platform/latin1.h"

#include <gtest/gtest.h>

namespace {

TEST(Latin1Test, RoundTripsEveryLatin1Byte) {
  std::string all;
  for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
  EXPECT_EQ(platform::Utf8ToLatin1(platform::Latin1ToUtf8(all)), all);
}

TEST(Latin1Test, DropsWhatLatin1CannotHold) {
  EXPECT_EQ(platform::Utf8ToLatin1("a\xe2\x82\xac"
                                   "b\xf0\x9f\x98\x80"
                                   "c\xc3\xa9"),
            "abc\xe9");
}

}  // namespace

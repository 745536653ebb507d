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

// A path reaches the host as the folder a user sees: Latin-1 letters become their UTF-8 form,
// letters Latin-1 cannot spell come back as they were given.
TEST(HostPathTest, PathsSurviveTheTripWhole) {
  struct Case {
    const char* host;  // UTF-8, as the file system has it
    const char* text;  // the program's path text
  };
  const Case cases[] = {
      {"/home/ann/Velmora/Tavrel", "/home/ann/Velmora/Tavrel"},
      {"/home/ren\xc3\xa9/Caf\xc3\xa9", "/home/ren\xe9/Caf\xe9"},
      {"/home/\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd/Velmora",
       "/home/\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd/Velmora"},
      {"/home/\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd/Caf\xc3\xa9",
       "/home/\xd0\xb8\xd0\xb2\xd0\xb0\xd0\xbd/Caf\xe9"},
      {"/tmp/\xe2\x82\xac\xf0\x9f\x98\x80", "/tmp/\xe2\x82\xac\xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::PathText(c.host), c.text) << c.host;
    EXPECT_EQ(platform::HostPath(c.text), c.host) << c.host;
  }
  // Typed Latin-1 that is no UTF-8 sequence stays Latin-1: "\xc4" then "!" is "\xc3\x84!".
  EXPECT_EQ(platform::HostPath("\xc4!"), "\xc3\x84!");
  // A host name that is no UTF-8 at all keeps its bytes.
  EXPECT_EQ(platform::PathText("/tmp/\xff"), "/tmp/\xff");
}

// A path text is read one character at a time, forwards or back: a character beyond Latin-1 is
// its whole UTF-8 sequence, every other byte a character of its own.
TEST(PathCharacterTest, SequencesReadAsOneCharacterEitherWay) {
  struct Case {
    const char* text;
    std::size_t at;
    char32_t code;
    std::size_t length;
  };
  const Case cases[] = {
      {"a", 0, U'a', 1},
      {"\xe9", 0, U'\u00e9', 1},                  // Latin-1 e acute
      {"\xd0\x94", 0, U'\u0414', 2},              // Cyrillic De
      {"x\xe2\x82\xac", 1, U'\u20ac', 3},         // the euro sign after a letter
      {"\xf0\x9f\x98\x80", 0, U'\U0001f600', 4},  // an emoji
      {"\xc3\xa9", 0, U'\u00c3', 1},              // Latin-1 in UTF-8 is two Latin-1 letters
      {"\xc4!", 0, U'\u00c4', 1},                 // a lead without its tail
      {"\xe0\x80\x80", 0, U'\u00e0', 1},          // overlong: no character
      {"\xd0\x94\xd0", 2, U'\u00d0', 1},          // a sequence cut short at the end
  };
  for (const Case& c : cases) {
    const std::string_view text = c.text;
    SCOPED_TRACE(testing::PrintToString(c.text));
    const platform::PathCharacter character = platform::PathCharacterAt(text, c.at);
    EXPECT_EQ(character.code, c.code);
    EXPECT_EQ(character.length, c.length);
    EXPECT_EQ(platform::PathCharacterStart(text, c.at + c.length), c.at);
  }
}

}  // namespace

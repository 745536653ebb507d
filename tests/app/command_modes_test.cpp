// The question a terminal's --uninstall asks before it removes anything.

#include "app/command_modes.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

namespace app {
namespace {

TEST(CommandModesTest, RemovalGoesAheadOnlyOnAYes) {
  struct Case {
    std::string typed;
    bool confirmed;
  };
  // An answer beginning with "y" or "Y" confirms, even "yes" at end of input with no newline. A
  // leading space, an empty line, no input at all or any other word counts as no.
  const Case cases[] = {{"y\n", true}, {"Yes\n", true}, {"n\n", false}, {"\n", false},
                        {"", false},   {" y\n", false}, {"yes", true},  {"maybe\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("typed \"" + c.typed + "\"");
    std::string typed = c.typed;
    // The size includes the string's terminating null byte, so even the empty case opens a stream
    // of one byte.
    std::FILE* in = ::fmemopen(typed.data(), typed.size() + 1, "r");
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    EXPECT_EQ(RemovalConfirmed("/opt/My Tavrel", in, out), c.confirmed);
    std::fclose(in);
    std::fclose(out);
    const std::string asked(text, size);
    std::free(text);
    // The question must be written whatever the answer turns out to be.
    EXPECT_TRUE(asked.starts_with("Remove Velmora Tavrel from /opt/My Tavrel? [y/N] ")) << asked;
  }
}

}  // namespace
}  // namespace app

// The wizard's default destination under whatever HOME the program was started with.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/wizard.h"

namespace {

class DefaultDestinationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) saved_ = home;
  }
  void TearDown() override { SetHome(saved_); }
  static void SetHome(const std::optional<std::string>& home) {
    if (home) {
      ::setenv("HOME", home->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(DefaultDestinationTest, IsTheProductFolderInTheNormalHome) {
  for (const char* home : {"/home/ana", "/home/ana/", "/home//ana", "/home/./bob/../ana"}) {
    SCOPED_TRACE(home);
    SetHome(home);
    EXPECT_EQ(app::DefaultDestination(), "/home/ana/Velmora/Tavrel");
  }
  SetHome("/");
  EXPECT_EQ(app::DefaultDestination(), "/Velmora/Tavrel");
}

// Without a usable HOME the home comes from the password database; whatever it holds, the
// destination never depends on the folder the program runs in.
TEST_F(DefaultDestinationTest, IsAbsoluteWithoutAUsableHome) {
  for (const std::optional<std::string>& home :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("relhome")}) {
    SCOPED_TRACE(home.value_or("(unset)"));
    SetHome(home);
    const base::Str255 destination = app::DefaultDestination();
    ASSERT_FALSE(destination.view().empty());
    EXPECT_EQ(destination.view().front(), '/');
    EXPECT_EQ(destination.view().find("relhome"), std::string_view::npos);
    EXPECT_EQ(destination.view().find("//"), std::string_view::npos);
    EXPECT_TRUE(destination.view().ends_with("/Velmora/Tavrel"));
  }
}

}  // namespace

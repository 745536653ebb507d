// Characters typed with AltGr reach the key queue as text, while Alt shortcuts (left Alt, and
// right Alt where the layout makes it a plain Alt key) stay shortcuts: first the rule on SDL's
// key and text events, then the real window on a private X server with a German layout.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "e2e/real_window_support.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/system_services.h"

namespace {

using namespace std::chrono_literals;
using platform::sdl::AltGrCharacters;

TEST(AltGrTest, RightAltWithATextOtherThanTheKeysOwnIsAltGr) {
  struct Case {
    const char* name;
    const char* utf8;
    SDL_Keycode key;
    std::uint16_t modifiers;
    std::optional<std::string> characters;
  };
  const Case cases[] = {
      {"AltGr+Q on a German keyboard", "@", SDLK_q, KMOD_RALT, "@"},
      {"AltGr reported with left Ctrl", "@", SDLK_q, KMOD_RALT | KMOD_LCTRL, "@"},
      {"AltGr on a key of its own character", "\\", 0xDF, KMOD_RALT, "\\"},
      {"AltGr+Shift", "\xC2\xBF", 0xDF, KMOD_RALT | KMOD_LSHIFT, "\xBF"},
      {"AltGr text beyond Latin-1 brings nothing, but is no shortcut", "\xE2\x82\xAC", SDLK_e,
       KMOD_RALT, ""},
      {"right Alt as a plain Alt key brings the key's own letter", "x", SDLK_x, KMOD_RALT,
       std::nullopt},
      {"and with Shift its capital", "X", SDLK_x, KMOD_RALT | KMOD_RSHIFT, std::nullopt},
      {"a Latin-1 key's own character", "\xC3\x9F", 0xDF, KMOD_RALT, std::nullopt},
      {"left Alt is always a shortcut", "@", SDLK_q, KMOD_LALT, std::nullopt},
      {"both Alt keys are a shortcut", "@", SDLK_q, KMOD_LALT | KMOD_RALT, std::nullopt},
      {"no text", "", SDLK_q, KMOD_RALT, std::nullopt},
      {"without right Alt it is ordinary text", "@", SDLK_q, KMOD_NONE, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AltGrCharacters(c.utf8, c.key, c.modifiers), c.characters) << c.name;
  }
}

class AltGrWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveProgram("Xvfb") || !e2e::HaveProgram("xdotool") ||
        !e2e::HaveProgram("setxkbmap")) {
      GTEST_SKIP() << "needs Xvfb, xdotool and setxkbmap (x11-xkb-utils)";
    }
    xvfb_ = std::make_unique<e2e::Xvfb>();
    ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";
    display_env_ = std::make_unique<e2e::ScopedEnv>("DISPLAY", xvfb_->display().c_str());
    backend_ = std::make_unique<platform::sdl::SdlBackend>();
    session_ = std::make_unique<app::Session>(*backend_, *backend_);
    ASSERT_TRUE(platform::CreateDisplayWindow("Tavrel Setup", 640, 480, 32, false, 0));
    const auto window = e2e::FindWindow(xvfb_->display(), ::getpid(), "Tavrel Setup");
    ASSERT_TRUE(window.has_value());
    window_ = std::to_string(*window);
  }
  void TearDown() override {
    session_.reset();
    backend_.reset();  // before the server goes
  }

  void Run(std::vector<std::string> arguments) {
    int status = -1;
    e2e::RunAndRead(arguments, xvfb_->display(), 5000ms, &status);
    ASSERT_EQ(status, 0) << arguments[0];
  }
  void Layout(const std::string& layout) { Run({"setxkbmap", layout}); }
  void Keys(std::vector<std::string> keys) {
    keys.insert(keys.begin(), {"xdotool", "key", "--window", window_});
    Run(keys);
  }

  // The codes queued once `count` have arrived (or two seconds have passed).
  std::vector<int> ReadCodes(std::size_t count) {
    std::vector<int> codes;
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (codes.size() < count && std::chrono::steady_clock::now() < deadline) {
      platform::WaitForMessage(10);
      platform::PumpMessages();
      while (codes.size() < count && platform::KeyPressed()) codes.push_back(platform::ReadKey());
    }
    return codes;
  }

  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::unique_ptr<e2e::ScopedEnv> display_env_;
  e2e::ScopedEnv wayland_env_{"WAYLAND_DISPLAY", nullptr};
  e2e::ScopedEnv driver_env_{"SDL_VIDEODRIVER", nullptr};
  std::unique_ptr<platform::sdl::SdlBackend> backend_;
  std::unique_ptr<app::Session> session_;
  std::string window_;
};

// On a German keyboard "@", "\", "{" and "«" are AltGr with Q, ß, 7 and X: they arrive as
// characters, and AltGr+X does not read as the Alt-X that ends the program. Left Alt+X and
// Ctrl+C are still the shortcuts.
TEST_F(AltGrWindowTest, AltGrCharactersOfAGermanLayoutArriveAsText) {
  Layout("de");
  Keys({"ISO_Level3_Shift+q", "ISO_Level3_Shift+ssharp", "ISO_Level3_Shift+7", "ISO_Level3_Shift+x",
        "Alt_L+x", "ctrl+c", "a"});
  EXPECT_EQ(ReadCodes(8), (std::vector<int>{'@', '\\', '{', 0xAB, 0, platform::kScanAltX,
                                            platform::kKeyCtrlC, 'a'}));
}

// Where right Alt is a plain Alt key, right Alt+X is Alt-X as before.
TEST_F(AltGrWindowTest, RightAltOfAUsLayoutIsStillAlt) {
  Layout("us");
  Keys({"Alt_R+x", "Alt_R+q", "b"});
  // Alt+Q: Q's scan code is 0x10.
  EXPECT_EQ(ReadCodes(5), (std::vector<int>{0, platform::kScanAltX, 0, 0x10, 'b'}));
}

}  // namespace

#pragma once

// The installer's real start-up on a headless window (backdrop, package check, wizard on page 1),
// run from the folder that holds setup.dat and LICENSE.TXT, with a scratch home folder, so a
// test can script the user's presses and keys through the wizard and look at what was
// installed. The event loop returns at the script's Alt-X. Script times count from the end of
// the start-up.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/startup.h"
#include "platform/headless/headless_backend.h"
#include "support/headless_session.h"

namespace testing_support {

class InstallerProgram {
 public:
  static constexpr std::int64_t kStartupEndsMs = 3000;
  // The wizard stands at (115, 99)-(514, 371): client area from (118, 118).
  static constexpr std::int32_t kClientX = 118;
  static constexpr std::int32_t kClientY = 118;
  // The buttons' middles, in screen coordinates.
  static constexpr std::int32_t kRightButtonX = kClientX + 295;
  static constexpr std::int32_t kBackButtonX = kClientX + 232;
  static constexpr std::int32_t kExitButtonX = kClientX + 358;
  static constexpr std::int32_t kButtonY = kClientY + 239;

  // `home` names the scratch home folder; empty: a fresh one under the temporary folder.
  explicit InstallerProgram(std::unique_ptr<platform::headless::HeadlessBackend> backend = nullptr,
                            std::filesystem::path home = {})
      : home_(home.empty() ? MakeScratch() : home), session_(std::move(backend)) {
    std::filesystem::create_directories(home_ / "Desktop");
    ::setenv("HOME", home_.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    std::filesystem::current_path(TAVREL_BUILD_DIR "/dist");
    app::StartInstaller();
    EXPECT_LT(session_.backend->now_ms(), kStartupEndsMs);
    script().Wait(kStartupEndsMs);
  }
  ~InstallerProgram() {
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }
  InstallerProgram(const InstallerProgram&) = delete;
  InstallerProgram& operator=(const InstallerProgram&) = delete;

  platform::headless::HeadlessBackend& backend() { return *session_.backend; }
  platform::headless::Script& script() { return session_.backend->script(); }
  const std::filesystem::path& home() const { return home_; }
  std::filesystem::path installed() const { return home_ / "Velmora" / "Tavrel"; }

  // Clicks the page's right-hand button (Next, I Agree, Start, Finish) and rests a while.
  platform::headless::Script& ClickRight() {
    return script().Click(kRightButtonX, kButtonY).Wait(300);
  }
  void Run() { app::RunEventLoop(); }

 private:
  static std::filesystem::path MakeScratch() {
    std::string folder = (std::filesystem::temp_directory_path() / "tavrel-home-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    return folder;
  }

  std::filesystem::path home_;
  HeadlessSession session_;
};

}  // namespace testing_support

#pragma once

// A headless session with its display open (640 x 480 unless told), the system's fonts loaded
// and the installer's look, the whole screen as the Desktop: the toolkit as the program paints
// it, for tests and benchmarks.

#include <cstdint>
#include <memory>

#include "app/installer_look.h"
#include "gfx/display.h"
#include "gui/text.h"
#include "gui/window_table.h"
#include "support/headless_session.h"

namespace testing_support {

// The display opened at the given size with the system's fonts, the whole screen as the
// Desktop; the toolkit keeps its own colours.
inline void OpenHeadlessDisplay(std::int32_t width, std::int32_t height) {
  gfx::InitDisplay("headless", width, height);
  gfx::AttachSurface();
  gui::Text().face_name = "default";
  gui::LoadFonts();
  gui::Windows().Desktop = {0, 0, width - 1, height - 1};
}

struct HeadlessScreen : HeadlessSession {
  explicit HeadlessScreen(int desktop_bits = 32, std::int32_t width = 640,
                          std::int32_t height = 480)
      : HeadlessSession(platform::headless::Script{}, desktop_bits) {
    Open(width, height);
  }
  explicit HeadlessScreen(std::unique_ptr<platform::headless::HeadlessBackend> own_backend,
                          std::int32_t width = 640, std::int32_t height = 480)
      : HeadlessSession(std::move(own_backend)) {
    Open(width, height);
  }
  explicit HeadlessScreen(platform::headless::HeadlessBackend& given) : HeadlessSession(given) {
    Open(640, 480);
  }

 private:
  static void Open(std::int32_t width, std::int32_t height) {
    OpenHeadlessDisplay(width, height);
    app::UseInstallerLook();
  }
};

}  // namespace testing_support

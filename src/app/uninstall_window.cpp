#include "app/uninstall_window.h"

#include <stdio.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/backdrop.h"
#include "app/command_modes.h"
#include "app/installer_look.h"
#include "app/product_identity.h"
#include "app/program_end.h"
#include "app/startup.h"
#include "gfx/display.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/message_box.h"
#include "gui/redraw.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "install/destination.h"
#include "install/uninstall.h"
#include "platform/display_bridge.h"
#include "platform/latin1.h"

namespace app {
namespace {

constexpr char kTitle[] = "Uninstall Tavrel";
constexpr std::int32_t kWidth = 520;
constexpr std::int32_t kHeight = 300;
// The widest line of a box that still fits the window with its frame and icon column.
constexpr std::int32_t kTextWidth = kWidth - 100;
constexpr std::int32_t kProgressHeight = 60;
// A message box holds one string: the kept things named until it is nearly full.
constexpr std::size_t kKeptBudget = 180;

void PaintBackground() {
  if (!AdoptSurface()) return;
  gui::Windows().Desktop = {0, 0, gfx::Engine().MaxX, gfx::Engine().MaxY};
  gui::RedrawDesktop();
  gfx::PresentAll();
}

bool OpenUninstallDisplay() {
  if (!gfx::InitDisplay(kTitle, kWidth, kHeight) || !gfx::AttachSurface()) return false;
  LoadProgramFonts();
  UseInstallerLook();
  gui::Colours().DesktopColour = gfx::PackColor(0, 0, 128);  // the backdrop's blue, halfway down
  gui::IdleHooks().IdleHook = [] {};
  platform::RegisterDisplayHandler(platform::kHandlerResize, PaintBackground);
  platform::RegisterDisplayHandler(platform::kHandlerPointer, input::HandlePointerMessage);
  PaintBackground();
  return true;
}

// The host path as a box shows it, broken over as many lines as it needs.
base::Str255 ShownFolder(const std::string& folder) {
  return gui::WrapMessage(base::Str255(platform::PathText(folder)), kTextWidth);
}

// What the uninstall prints, line by line: each shown in the progress box as it comes, the
// things kept gathered for the end.
class Transcript {
 public:
  explicit Transcript(std::string folder) : folder_(std::move(folder)) {}
  ~Transcript() {
    if (box_ != 0) gui::CloseWindow(box_);
  }
  Transcript(const Transcript&) = delete;
  Transcript& operator=(const Transcript&) = delete;

  std::FILE* Open() {
    const cookie_io_functions_t functions = {
        .read = nullptr, .write = Write, .seek = nullptr, .close = nullptr};
    std::FILE* out = ::fopencookie(this, "w", functions);
    if (out != nullptr) std::setvbuf(out, nullptr, _IOLBF, 0);
    return out;
  }

  // The end of the story for the box: what was kept, within what a box holds.
  std::string Kept() const {
    std::string text;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      if (text.size() + kept_[i].size() > kKeptBudget) {
        return text + ";and " + std::to_string(kept_.size() - i) + " more";
      }
      text += ";" + kept_[i];
    }
    return text;
  }
  const std::string& first() const { return first_; }

 private:
  static ssize_t Write(void* cookie, const char* bytes, std::size_t size) {
    auto& transcript = *static_cast<Transcript*>(cookie);
    transcript.partial_.append(bytes, size);
    for (std::size_t end; (end = transcript.partial_.find('\n')) != std::string::npos;) {
      transcript.Line(transcript.partial_.substr(0, end));
      transcript.partial_.erase(0, end + 1);
    }
    return static_cast<ssize_t>(size);
  }

  // Paths inside the installation named from it: the box has room for little.
  std::string Short(std::string line) const {
    const std::string prefix = folder_ + "/";
    for (std::size_t at; (at = line.find(prefix)) != std::string::npos;) {
      line.erase(at, prefix.size());
    }
    return line;
  }

  void Line(const std::string& line) {
    if (first_.empty()) first_ = line;
    const std::string shown = Short(line);
    // "kept (why): path" is told as "path (why)" under the box's "Kept:".
    if (shown.starts_with("kept (")) {
      const std::size_t colon = shown.find("): ");
      if (colon != std::string::npos) {
        kept_.push_back(shown.substr(colon + 3) + " " + shown.substr(5, colon - 4));
      }
    } else if (shown.starts_with("could not")) {
      kept_.push_back(shown);
    }
    Show(shown);
  }

  void Show(const std::string& line) {
    if (box_ == 0) {
      std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      gui::PlaceWindow(kTextWidth + 40, kProgressHeight, x1, y1, x2, y2);
      box_ = gui::OpenWindow(x1, y1, x2, y2, kTitle, gui::WIN_TOOL);
      if (box_ == 0) return;
    }
    base::Str255 shown(platform::PathText(line));
    while (shown.size() > 4 && gui::MeasureText(shown) > kTextWidth) {
      shown = base::Str255("...") + shown.view().substr(4);
    }
    gui::BeginControlList();
    gui::AddLabel(12, 8, base::Str255("Removing ") + kProductName + "...",
                  gui::Colours().TextColour, 0);
    gui::AddLabel(12, 8 + gui::kLinePitch, shown, gui::Colours().TextColour, 0);
    gui::EndControlList(box_);
    gui::RepaintWindow(box_);
  }

  std::string folder_;
  std::string partial_;
  std::string first_;
  std::vector<std::string> kept_;
  gui::WindowId box_ = 0;
};

}  // namespace

int RunUninstallWindow(const CommandLine& line) {
  if (!OpenUninstallDisplay()) {
    std::fprintf(stderr,
                 "The uninstall window cannot be opened here: tavrel-setup --uninstall \"%s\" "
                 "removes the installation from a terminal.\n",
                 line.folder.c_str());
    return kExitFatal;
  }
  // Held until the removal is done, so no setup starts in the folder meanwhile.
  const install::SettledFolder settled = SettleInstallation(line.folder);
  if (!settled.problem.empty()) {
    gui::ShowMessageOk(
        gui::WrapMessage(base::Str255(platform::PathText(settled.problem)), kTextWidth));
    return kExitFatal;
  }
  const std::string folder = install::ResolvedFolder(line.folder);
  if (!gui::AskYesNo(base::Str255("Remove ") + kProductName + " from;" +
                     ShownFolder(folder).view() + "?")) {
    return kExitNormal;
  }
  int status = kExitFatal;
  std::string kept;
  std::string first;
  {
    Transcript transcript(folder);
    if (std::FILE* out = transcript.Open()) {
      status = install::Uninstall(folder, install::UserUninstallOptions(false, line.purge), out);
      std::fclose(out);
    }
    kept = transcript.Kept();
    first = transcript.first();
  }
  const std::string outcome =
      status == kExitNormal
          ? std::string(kProductName) + " was removed." + (kept.empty() ? "" : ";Kept:" + kept)
          : std::string(kProductName) + " could not be removed whole." +
                (kept.empty() ? ";" + first : kept);
  gui::ShowMessageOk(gui::WrapMessage(base::Str255(platform::PathText(outcome)), kTextWidth));
  return status;
}

}  // namespace app

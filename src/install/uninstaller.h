#pragma once

// The copy of setup an installation keeps in its destination, so that it can be taken back from
// the desktop's menu once the setup folder is long gone.

#include <cstddef>
#include <string_view>

namespace install {

inline constexpr std::string_view kUninstallerFolder = "uninstall";
inline constexpr std::string_view kUninstallerPath = "uninstall/tavrel-setup";
inline constexpr std::size_t kUninstallerCap = 256 << 20;
// The menu entry that runs it.
inline constexpr char kUninstallShortcut[] = "Uninstall Tavrel";
inline constexpr char kUninstallComment[] = "Remove Tavrel from this computer";

}  // namespace install

#pragma once

// The copy of setup an installation keeps in its destination, so that it can be taken back from
// the desktop's menu once the setup folder is long gone.

#include <string_view>

namespace install {

inline constexpr std::string_view kUninstallerFolder = "uninstall";
inline constexpr std::string_view kUninstallerPath = "uninstall/tavrel-setup";

}  // namespace install

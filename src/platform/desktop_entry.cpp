#include "platform/desktop_entry.h"

#include <cctype>
#include <string>

#include "platform/atomic_file.h"
#include "platform/latin1.h"

namespace platform {
namespace {

constexpr std::string_view kLinkExtension = ".lnk";
constexpr std::string_view kEntryExtension = ".desktop";

bool EndsWithLinkExtension(std::string_view path) {
  if (path.size() < kLinkExtension.size()) return false;
  const std::string_view tail = path.substr(path.size() - kLinkExtension.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != kLinkExtension[i]) return false;
  }
  return true;
}

// One argument of an Exec line: in double quotes, with the four characters a launcher
// unescapes there preceded by a backslash, and "%" doubled so it is no field code.
std::string QuoteExecArgument(std::string_view argument) {
  std::string quoted = "\"";
  for (const char c : argument) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return quoted + '"';
}

// A value of the key file format: backslashes and line-breaking characters escaped, and a
// leading space too, which readers would otherwise skip as the blank after "=".
std::string EscapeValue(std::string_view value) {
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case ' ':
        escaped += escaped.empty() ? "\\s" : " ";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// A name keeps only what a key file string can hold: control characters other than the escaped
// tab and line breaks have no way in (a reader would drop a leading form feed, for one).
std::string ShownName(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t' && c != '\n' && c != '\r') || b == 0x7F) continue;
    shown += c;
  }
  return shown;
}

}  // namespace

std::string DesktopEntryText(std::string_view host_name, std::string_view host_target) {
  return "[Desktop Entry]\nType=Application\nName=" + EscapeValue(ShownName(host_name)) +
         "\nExec=" + EscapeValue("xdg-open " + QuoteExecArgument(host_target)) + "\n";
}

std::string DesktopEntryPath(std::string_view link_path) {
  std::string_view base = link_path;
  if (EndsWithLinkExtension(base)) base.remove_suffix(kLinkExtension.size());
  return HostPath(base) + std::string(kEntryExtension);
}

bool WriteDesktopEntry(std::string_view link_path, std::string_view target_path) {
  std::string_view base = link_path;
  if (EndsWithLinkExtension(base)) base.remove_suffix(kLinkExtension.size());
  const std::string entry_path = DesktopEntryPath(link_path);
  const std::size_t slash = base.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? base : base.substr(slash + 1);

  // Control bytes go before the name becomes the host's bytes: taken out after, they could join
  // the bytes around them into another character. The temporary name is hidden, so no menu lists
  // a half-written entry.
  return ReplaceFile(entry_path, DesktopEntryText(HostPath(ShownName(name)), HostPath(target_path)),
                     0755, ".entry-");
}

}  // namespace platform

#include "platform/desktop_entry.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace platform {
namespace {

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

// A word a launcher takes as it stands, without quotes.
bool IsPlainWord(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' ||
           c == '/';
  });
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

std::string EntryText(std::string_view host_name, const std::string& command,
                      const EntryDetails& details) {
  std::string text =
      "[Desktop Entry]\nType=Application\nName=" + EscapeValue(ShownName(host_name)) + "\n";
  if (!details.comment.empty()) text += "Comment=" + EscapeValue(ShownName(details.comment)) + "\n";
  if (!details.host_icon.empty()) text += "Icon=" + EscapeValue(details.host_icon) + "\n";
  if (!details.categories.empty()) text += "Categories=" + EscapeValue(details.categories) + "\n";
  return text + "Exec=" + EscapeValue(command) + "\n";
}

}  // namespace

std::string DesktopEntryText(std::string_view host_name, std::string_view host_target,
                             const EntryDetails& details) {
  return EntryText(host_name, "xdg-open " + QuoteExecArgument(host_target), details);
}

std::string CommandEntryText(std::string_view host_name, std::span<const std::string> command,
                             const EntryDetails& details) {
  std::string line;
  for (const std::string& word : command) {
    if (!line.empty()) line += ' ';
    line += IsPlainWord(word) ? word : QuoteExecArgument(word);
  }
  return EntryText(host_name, line, details);
}

}  // namespace platform

// Packs a product for the installer, at build time:
//   package_builder PRODUCT_DIR SETUP_DAT MANIFEST_SOURCE LICENSE_TXT [FUNCTION]
// reads PRODUCT_DIR/ORDER (one path a line, '\' between folder and name, in manifest order) and
// the files it names, and writes
//   SETUP_DAT        the bodies back to back, nothing else;
//   MANIFEST_SOURCE  the manifest table as C++ (the installer is compiled with it): each file's
//                    path, size and SHA-256, and FUNCTION (install::BuiltinManifest unless named,
//                    a qualified name) returning it;
//   LICENSE_TXT      a copy of PRODUCT_DIR/license.txt, shown by the wizard's licence page.
// Both the package and the table come from the same reading of the files, so they cannot
// disagree. Each output is written beside its place and renamed over it, so a refused or broken
// run leaves no half-written file for the build to take as up to date.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/sha256.h"
#include "install/configuration.h"
#include "install/host_files.h"
#include "install/install_record.h"
#include "install/manifest.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxPathLength = 255;  // a manifest path is a Str255

struct Entry {
  std::string path;  // as in ORDER, with '\'
  std::uint32_t size = 0;
  base::Sha256Digest digest{};
};

[[noreturn]] void Refuse(const std::string& why) {
  std::fprintf(stderr, "package_builder: %s\n", why.c_str());
  std::exit(1);
}

bool ReadWhole(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

void WriteReplacing(const fs::path& target, const std::string& bytes) {
  const fs::path temporary = target.string() + ".tmp";
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) Refuse("cannot write " + temporary.string());
  }
  fs::rename(temporary, target, error);
  if (error) Refuse("cannot rename " + temporary.string() + " to " + target.string());
}

// Why a path cannot name a product file, or empty when it can. The installer puts each path
// below the destination as it stands, so no part may lead out of it or name another folder, and
// none may take a name the installer keeps for its own files there.
std::string PathProblem(std::string_view path) {
  if (path.empty()) return "empty path";
  if (path.size() > kMaxPathLength) {
    return "path of " + std::to_string(path.size()) + " characters (at most " +
           std::to_string(kMaxPathLength) + ")";
  }
  if (path == install::kInstallRecordName) return "the install record's name";
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find('\\', at);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(at, end - at);
    if (part.empty() || part == "." || part == "..") return "a part empty, \".\" or \"..\"";
    if (part.find_first_of(std::string_view("/\0", 2)) != std::string_view::npos) {
      return "a part holding '/' or a NUL byte";
    }
    if (part.starts_with(install::kHiddenPrefix)) {
      return "a name beginning \"" + std::string(install::kHiddenPrefix) +
             "\", kept for the installer's own files";
    }
    at = end + 1;
  }
  return {};
}

std::vector<std::string> ReadOrder(const fs::path& order_file) {
  std::string text;
  if (!ReadWhole(order_file, text)) Refuse("cannot read " + order_file.string());
  std::vector<std::string> paths;
  std::set<std::string> listed;
  std::size_t at = 0;
  int line = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string path = text.substr(at, end - at);
    at = end + 1;
    ++line;
    if (!path.empty() && path.back() == '\r') path.pop_back();
    const std::string where = order_file.string() + ":" + std::to_string(line) + ": ";
    const std::string problem = PathProblem(path);
    if (!problem.empty()) Refuse(where + problem + ": " + path);
    if (!listed.insert(path).second) Refuse(where + "listed twice: " + path);
    paths.push_back(std::move(path));
  }
  // Every installation edits the product's configuration; without one it could only fail.
  if (!listed.contains(install::kConfiguration)) {
    Refuse(order_file.string() + " does not list " + install::kConfiguration);
  }
  return paths;
}

// "install::BuiltinManifest" as its namespaces ("install") and its name; false when it is no
// qualified C++ name.
bool SplitQualifiedName(std::string_view qualified, std::vector<std::string>& parts) {
  parts.clear();
  for (std::size_t at = 0; at <= qualified.size();) {
    std::size_t end = qualified.find("::", at);
    if (end == std::string_view::npos) end = qualified.size();
    const std::string_view part = qualified.substr(at, end - at);
    const auto is_letter = [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
    };
    const auto is_word = [&](char c) {
      return is_letter(c) || std::isdigit(static_cast<unsigned char>(c));
    };
    if (part.empty() || !is_letter(part[0]) || !std::all_of(part.begin(), part.end(), is_word)) {
      return false;
    }
    parts.emplace_back(part);
    at = end + 2;
  }
  return true;
}

// A C++ string literal of the path: backslashes and quotes escaped, bytes outside printable
// ASCII as octal escapes, so the table holds exactly the bytes of ORDER.
std::string Literal(std::string_view text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      literal += '\\';
      literal += c;
    } else if (byte < 0x20 || byte > 0x7E) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", byte);
      literal += escaped;
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

// The table as arrays as long as the product's list, and the function that hands them out.
std::string ManifestSource(const std::string& product_name, const std::string& package_name,
                           const std::vector<std::string>& function,
                           const std::vector<Entry>& entries) {
  const std::string count = std::to_string(entries.size());
  std::string out = "// Generated by tools/package_builder from " + product_name +
                    "/ \u2014 do not edit.\n"
                    "// The bodies of these files lie back to back in " +
                    package_name +
                    ", in this order.\n\n"
                    "#include <array>\n#include <cstdint>\n#include <string_view>\n\n"
                    "#include \"install/manifest.h\"\n\n";
  for (std::size_t i = 0; i + 1 < function.size(); ++i) out += "namespace " + function[i] + " {\n";
  out += "namespace {\n\nconstexpr std::array<std::string_view, " + count + "> kPaths = {{\n";
  for (const Entry& entry : entries) out += "    " + Literal(entry.path) + ",\n";
  out += "}};\n\nconstexpr std::array<std::uint32_t, " + count + "> kSizes = {{\n";
  for (const Entry& entry : entries) out += "    " + std::to_string(entry.size) + "u,\n";
  out += "}};\n\nconstexpr std::array<base::Sha256Digest, " + count + "> kDigests = {{\n";
  for (const Entry& entry : entries) {
    out += "    {{";
    for (std::size_t i = 0; i < entry.digest.size(); ++i) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "%s0x%02x", i == 0 ? "" : ", ", entry.digest[i]);
      out += byte;
    }
    out += "}},  // " + base::DigestHex(entry.digest) + "\n";
  }
  out += "}};\n\n}  // namespace\n\ninstall::Manifest " + function.back() +
         "() {\n  return {kPaths, kSizes, kDigests};\n}\n";
  for (std::size_t i = function.size() - 1; i-- > 0;) {
    out += "\n}  // namespace " + function[i] + "\n";
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> function;
  if ((argc != 5 && argc != 6) ||
      !SplitQualifiedName(argc == 6 ? argv[5] : "install::BuiltinManifest", function)) {
    std::fprintf(stderr,
                 "usage: package_builder PRODUCT_DIR SETUP_DAT MANIFEST_SOURCE LICENSE_TXT "
                 "[FUNCTION]\n");
    return 2;
  }
  const fs::path product = argv[1];
  std::vector<Entry> entries;
  std::string package;
  for (std::string& path : ReadOrder(product / "ORDER")) {
    const fs::path host = product / install::HostRelativePath(path);
    std::string body;
    if (!fs::is_regular_file(host) || !ReadWhole(host, body)) {
      Refuse("missing or unreadable product file: " + host.string());
    }
    // The installer checks a package's length as a 32-bit sum of the sizes.
    if (package.size() + body.size() > UINT32_MAX) Refuse("package over 4 GB at " + path);
    package += body;
    entries.push_back(
        {std::move(path), static_cast<std::uint32_t>(body.size()), base::Sha256Of(body)});
  }
  std::string licence;
  if (!ReadWhole(product / "license.txt", licence)) {
    Refuse("missing or unreadable product file: " + (product / "license.txt").string());
  }
  const fs::path named = product.lexically_normal();
  const std::string product_name =
      (named.has_filename() ? named : named.parent_path()).filename().string();
  WriteReplacing(argv[2], package);
  WriteReplacing(argv[3], ManifestSource(product_name, fs::path(argv[2]).filename().string(),
                                         function, entries));
  WriteReplacing(argv[4], licence);
  std::printf("package_builder: %zu files, %zu bytes in %s\n", entries.size(), package.size(),
              argv[2]);
  return 0;
}

// The product as built: the manifest table and setup.dat made from product/, their figures, the
// files the installation relies on, and the builder's refusals.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/product_identity.h"
#include "base/sha256.h"
#include "install/manifest.h"
#include "install/request.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

const fs::path kProduct = fs::path(TAVREL_SOURCE_DIR) / "product";
const fs::path kDist = fs::path(TAVREL_BUILD_DIR) / "dist";

std::string HostRelative(std::string_view path) {
  std::string relative(path);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  return relative;
}

// Lines split at CR LF; false if any line break is anything else.
bool CrLfLines(const std::string& text, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) return false;  // no final line break
    lines.push_back(text.substr(at, end - at));
    if (lines.back().find_first_of("\r\n") != std::string::npos) return false;
    at = end + 2;
  }
  return true;
}

TEST(ProductTest, ManifestHasTheProductsFigures) {
  const install::Manifest manifest = install::BuiltinManifest();
  ASSERT_EQ(manifest.count(), 135);
  EXPECT_EQ(install::ProgressTotal(manifest), 141);  // folders, 135 files, five closing steps
  std::uint64_t total = 0;
  std::uint32_t largest = 0;
  int large = 0;
  for (int i = 1; i <= manifest.count(); ++i) {
    total += manifest.Size(i);
    largest = std::max(largest, manifest.Size(i));
    large += manifest.Size(i) >= 16384 ? 1 : 0;
  }
  EXPECT_EQ(total, 1508345u);
  EXPECT_EQ(largest, 259584u);
  EXPECT_EQ(large, 43);
}

TEST(ProductTest, EntriesComeInTheirFolderGroups) {
  const install::Manifest manifest = install::BuiltinManifest();
  const std::vector<std::string_view> top = {"tavrel.exe", "tavrel.ini",  "tavrel.url",
                                             "tvgfx.dll",  "license.txt", "uninstal.txt"};
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(manifest.Path(i), top[i - 1]);
  struct Group {
    const char* prefix;
    int first, last;
  };
  for (const Group& g : {Group{"Brushes\\", 7, 47}, Group{"Gradient\\", 48, 84},
                         Group{"Patterns\\", 85, 98}, Group{"Plugins\\", 99, 120}}) {
    for (int i = g.first; i <= g.last; ++i) {
      const std::string_view path = manifest.Path(i);
      EXPECT_TRUE(path.starts_with(g.prefix)) << i << ": " << path;
      EXPECT_EQ(path.find('\\', std::string_view(g.prefix).size()), std::string_view::npos) << path;
    }
  }
  std::set<std::string_view> skins;
  for (int i = 121; i <= 135; ++i) {
    const std::string_view path = manifest.Path(i);
    ASSERT_TRUE(path.starts_with("Skins\\")) << path;
    const std::size_t name_at = path.find('\\', 6);
    ASSERT_NE(name_at, std::string_view::npos) << "directly in Skins: " << path;
    EXPECT_EQ(path.find('\\', name_at + 1), std::string_view::npos) << path;
    skins.insert(path.substr(6, name_at - 6));
  }
  EXPECT_EQ(skins.size(), 7u);
  std::set<std::string_view> paths;
  for (int i = 1; i <= manifest.count(); ++i) {
    const std::string_view path = manifest.Path(i);
    EXPECT_TRUE(paths.insert(path).second) << "twice: " << path;
    EXPECT_FALSE(path.starts_with("Images\\")) << path;
  }
}

// The package is the product's files back to back in manifest order, each as long as its entry.
TEST(ProductTest, BuiltPackageIsTheProductFilesInManifestOrder) {
  const install::Manifest manifest = install::BuiltinManifest();
  const std::string package = ReadFile(kDist / "setup.dat");
  ASSERT_EQ(package.size(), 1508345u);
  std::size_t offset = 0;
  for (int i = 1; i <= manifest.count(); ++i) {
    const std::string body = ReadFile(kProduct / HostRelative(manifest.Path(i)));
    ASSERT_EQ(body.size(), manifest.Size(i)) << manifest.Path(i);
    ASSERT_TRUE(package.compare(offset, body.size(), body) == 0) << manifest.Path(i);
    offset += body.size();
  }
}

// The table compiled in is product/ORDER line by line, each entry with the size and SHA-256 of
// the file it names.
TEST(ProductTest, ManifestTableIsTheOrderWithEachFilesSizeAndDigest) {
  const install::Manifest manifest = install::BuiltinManifest();
  const std::string order = ReadFile(kProduct / "ORDER");
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < order.size();) {
    std::size_t end = order.find('\n', at);
    if (end == std::string::npos) end = order.size();
    lines.push_back(order.substr(at, end - at));
    if (lines.back().ends_with('\r')) lines.back().pop_back();
    at = end + 1;
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(manifest.count()));
  for (int i = 1; i <= manifest.count(); ++i) {
    SCOPED_TRACE(lines[i - 1]);
    EXPECT_EQ(manifest.Path(i), lines[i - 1]);
    const std::string body = ReadFile(kProduct / HostRelative(lines[i - 1]));
    EXPECT_EQ(manifest.Size(i), body.size());
    EXPECT_EQ(base::DigestHex(manifest.Digest(i)), base::DigestHex(base::Sha256Of(body)));
  }
}

TEST(ProductTest, LicenceIsShippedBesideThePackageAndScrolls) {
  const std::string licence = ReadFile(kProduct / "license.txt");
  EXPECT_EQ(ReadFile(kDist / "LICENSE.TXT"), licence);
  std::vector<std::string> lines;
  ASSERT_TRUE(CrLfLines(licence, lines));
  EXPECT_GE(lines.size(), 60u);
  std::string joined;  // the notice may be wrapped over lines
  for (const std::string& line : lines) joined += line + " ";
  EXPECT_NE(joined.find(app::kRightsNotice), std::string::npos);
}

// The installer rewrites the folder keys through its table of at most 255 lines, keys of 32 and
// values of 128 characters (a line without "=" is all key, comments included): every line must
// fit, or the edit would cut it, and each folder key is there once.
TEST(ProductTest, ConfigurationHoldsTheFolderKeysWithinTheEditorsBounds) {
  std::vector<std::string> lines;
  ASSERT_TRUE(CrLfLines(ReadFile(kProduct / "tavrel.ini"), lines));
  EXPECT_LE(lines.size(), 255u);
  std::multiset<std::string> keys;
  int sections = 0, comments = 0;
  for (const std::string& line : lines) {
    if (line.starts_with("[")) ++sections;
    if (line.starts_with(";")) ++comments;
    const std::size_t equals = line.find('=');
    const std::string key = line.substr(0, equals);
    EXPECT_LE(key.size(), 32u) << line;
    if (equals != std::string::npos) {
      EXPECT_LE(line.size() - equals - 1, 128u) << line;
    }
    std::string upper = key;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (equals != std::string::npos) keys.insert(upper);
  }
  EXPECT_GE(sections, 3);
  EXPECT_GE(comments, 1);
  for (const char* key : {"BRUSHES", "GRADIENTS", "IMAGES", "PATTERNS", "PLUGINS", "SKINS",
                          "BROWSERDIRECTORY", "READFONTNAMES"}) {
    EXPECT_EQ(keys.count(key), 1u) << key;
  }
}

TEST(ProductTest, InternetShortcutPointsAtTheWebAddress) {
  EXPECT_EQ(ReadFile(kProduct / "tavrel.url"),
            std::string("[InternetShortcut]\r\nURL=") + app::kWebAddress + "\r\n");
}

// ---- The builder: a table as long as the product's list, and its refusals.

class PackageBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "package-builder-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder = name;
    fs::create_directories(folder / "product");
  }
  void TearDown() override { fs::remove_all(folder); }

  // Runs the builder on folder/product; its status, and what it said in err.
  int Build(std::string& err) {
    const fs::path out = folder / "out";
    const std::string command =
        std::string(TAVREL_BUILD_DIR) + "/package_builder '" + (folder / "product").string() +
        "' '" + (out / "setup.dat").string() + "' '" + (out / "manifest.cpp").string() + "' '" +
        (out / "LICENSE.TXT").string() + "' 2>'" + (folder / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    err = ReadFile(folder / "err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // ORDER with the given paths, each file present with one byte, plus the licence.
  void WriteProduct(const std::vector<std::string>& paths, bool create_files = true) {
    fs::create_directories(folder / "product");
    std::ofstream order(folder / "product" / "ORDER", std::ios::binary);
    for (const std::string& path : paths) {
      order << path << "\n";
      if (!create_files) continue;
      const fs::path file = folder / "product" / HostRelative(path);
      fs::create_directories(file.parent_path());
      std::ofstream(file) << "x";
    }
    std::ofstream(folder / "product" / "license.txt") << "licence\r\n";
  }
  // The configuration the installer needs, then Folder\f2 ... Folder\fCOUNT.
  static std::vector<std::string> Paths(int count) {
    std::vector<std::string> paths = {"tavrel.ini"};
    for (int i = 2; i <= count; ++i) paths.push_back("Folder\\f" + std::to_string(i));
    return paths;
  }

  fs::path folder;
};

// The table is as long as ORDER, whatever its length.
TEST_F(PackageBuilderTest, BuildsATableAsLongAsTheOrder) {
  // Every file is the one byte "x"; its digest, as sha256sum spells it, must be in the table
  // as the bytes the installer compares.
  const std::string hex = "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";
  std::string bytes = "{{";
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    bytes += (i == 0 ? "0x" : ", 0x") + hex.substr(i, 2);
  }
  bytes += "}}";
  for (const int entries : {1, 300}) {
    SCOPED_TRACE(entries);
    fs::remove_all(folder / "product");
    WriteProduct(Paths(entries));
    std::string err;
    ASSERT_EQ(Build(err), 0) << err;
    EXPECT_EQ(fs::file_size(folder / "out" / "setup.dat"), static_cast<std::uintmax_t>(entries));
    const std::string source = ReadFile(folder / "out" / "manifest.cpp");
    EXPECT_NE(source.find("Generated by tools/package_builder from product/"), std::string::npos);
    EXPECT_NE(source.find("std::array<std::string_view, " + std::to_string(entries) + ">"),
              std::string::npos);
    EXPECT_NE(source.find(entries == 1 ? "\"tavrel.ini\"" : "\"Folder\\\\f300\""),
              std::string::npos);
    std::size_t count = 0;
    for (std::size_t at = source.find(bytes); at != std::string::npos;
         at = source.find(bytes, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(entries));
  }
}

TEST_F(PackageBuilderTest, RefusesWhatTheInstallerCouldNotInstall) {
  struct Case {
    const char* what;
    std::string path;  // put in the place of Folder\f3
    bool create_files;
    const char* says;
  };
  const Case cases[] = {
      {"a path over 255 characters", "Folder\\" + std::string(249, 'n'), true,
       "path of 256 characters"},
      {"a missing file", "Folder\\f3", false, "missing or unreadable product file"},
      {"a path listed twice", "Folder\\f2", true, "listed twice: Folder\\f2"},
      {"a way out of the destination", "Folder\\..\\..\\f3", true, "a part empty, \".\" or \"..\""},
      {"an empty part", "Folder\\\\f3", true, "a part empty"},
      {"a part that is the folder itself", ".\\f3", true, "a part empty"},
      {"a slash inside a name", "Folder\\a/b", true, "holding '/'"},
      {"the record's name", "setup-record.txt", true, "the install record's name"},
      {"the journal's name", ".tavrel-journal", true, "kept for the installer's own files"},
      {"a staging name below", "Folder\\.tavrel-abcdef", true, "kept for the installer's own"},
      {"no configuration", "", true, "does not list tavrel.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder / "product");
    fs::remove_all(folder / "out");
    std::vector<std::string> paths = Paths(4);
    if (c.path.empty()) {
      paths.erase(paths.begin());
    } else {
      paths[2] = c.path;
    }
    WriteProduct(paths, c.create_files);
    std::string err;
    EXPECT_EQ(Build(err), 1);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder / "out" / "setup.dat"));
  }
}

}  // namespace

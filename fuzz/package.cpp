// The extraction over a made-up manifest and package in a scratch folder. Oracle: it stops where
// a plain model of the copy says, with that failure; every file before the stop holds exactly
// its slice of the package; the file it stops at in a copy failure holds the whole blocks that
// were read before the package ran out, the one it stops at for damage is gone; nothing after it
// is created; one report per file written.
//
// Input: a flags byte (bit 0: no package at all), the package's length as a signed difference
// from the manifest's total (16 bits), then per entry (at most 8) a kind byte and a 16-bit size
// (with kind bit 3 the size counts whole 16384-byte blocks instead, up to 3). With kind bit 4 one
// byte of the file's slice is changed in the package after its digest was taken: byte
// (size - 1) * k / 7 of the body, k being the kind byte's top 3 bits.
// Kinds (low 3 bits): 0-2 a file at the top or in Sub, 3 a file whose name is a folder already
// there, 4 a file in a folder that does not exist, 5 a file on a full disk (/dev/full),
// 6 a name that makes the target exactly 255 bytes, 7 one byte longer than that.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/package.h"
#include "base/sha256.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kBlock = 16384;

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Entry {
  std::string path;   // with '\'
  std::string local;  // relative host path
  std::uint32_t size = 0;
  int kind = 0;
  bool damaged = false;  // a byte of its slice is changed in the package
  std::uint32_t damaged_at = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::int16_t length_change = in.I16();
  const fuzz::ScratchFolder scratch("package-fuzz");
  const std::string destination = (scratch.path() / "d").string();
  fs::create_directories(scratch.path() / "d" / "Sub");
  const bool full_disk = fs::exists("/dev/full");

  std::vector<Entry> entries;
  while (!in.empty() && entries.size() < 8) {
    Entry e;
    const std::uint8_t kind_byte = in.Byte();
    const std::uint16_t size_word = in.Word();
    e.kind = kind_byte & 7;
    if (e.kind == 5 && !full_disk) e.kind = 0;
    e.size =
        (kind_byte & 8) != 0 ? static_cast<std::uint32_t>((size_word % 4) * kBlock) : size_word;
    e.damaged = (kind_byte & 0x10) != 0 && e.size > 0;
    e.damaged_at = e.damaged ? (e.size - 1) * (kind_byte >> 5) / 7 : 0;
    const std::string name = "f" + std::to_string(entries.size() + 1);
    switch (e.kind) {
      case 1:
      case 2:
        e.path = "Sub\\" + name;
        break;
      case 3:
        e.path = name;
        fs::create_directories(scratch.path() / "d" / name);
        break;
      case 4:
        e.path = "Missing\\" + name;
        break;
      case 5:
        e.path = name;
        fs::create_symlink("/dev/full", scratch.path() / "d" / name);
        break;
      case 6:
      case 7:
        e.path = name + "_" + std::string(255 - destination.size() - 1 - name.size() - 1, 'x') +
                 (e.kind == 7 ? "y" : "");
        break;
      default:
        e.path = name;
    }
    e.local = e.path;
    std::replace(e.local.begin(), e.local.end(), '\\', '/');
    entries.push_back(e);
  }

  // The package: each body a run of bytes of its own. The digests are of the bodies as the
  // manifest means them, whole, before any damage and whatever the package's length.
  std::uint64_t total = 0;
  for (const Entry& e : entries) total += e.size;
  const std::uint64_t length = static_cast<std::uint64_t>(
      std::max<std::int64_t>(0, static_cast<std::int64_t>(total) + length_change));
  std::string package(std::max(length, total), '\0');
  for (std::uint64_t i = 0; i < package.size(); ++i) {
    package[i] = static_cast<char>((i * 131 + (i >> 14) * 7 + 1) & 0xFF);
  }
  std::vector<base::Sha256Digest> digests;
  std::uint64_t start = 0;
  for (const Entry& e : entries) {
    digests.push_back(base::Sha256Of(std::string_view(package).substr(start, e.size)));
    if (e.damaged) package[start + e.damaged_at] ^= 0x20;
    start += e.size;
  }
  package.resize(length);
  const std::string package_file = (scratch.path() / "setup.dat").string();
  if ((flags & 1) == 0) std::ofstream(package_file, std::ios::binary) << package;

  std::vector<std::string_view> paths;
  std::vector<std::uint32_t> sizes;
  for (const Entry& e : entries) {
    paths.push_back(e.path);
    sizes.push_back(e.size);
  }
  int reported = 0;
  const app::ExtractOutcome outcome =
      app::ExtractFiles({paths, sizes, digests}, package_file, destination,
                        [&](int entry, const base::Str255& target) {
                          fuzz::Check(entry == ++reported, "a file reported out of order");
                          fuzz::Check(target.view() == destination + "/" + entries[entry - 1].local,
                                      "a report names another target");
                        });

  // The model: where it must stop, and why.
  app::ExtractFailure expected = app::ExtractFailure::kNone;
  int stop = 0;
  std::uint64_t offset = 0;
  std::uint64_t kept = 0;  // of the stopping file, in a copy failure
  if ((flags & 1) != 0) {
    expected = app::ExtractFailure::kOpenPackage;
  } else {
    for (std::size_t i = 0; i < entries.size() && stop == 0; ++i) {
      const Entry& e = entries[i];
      const int at = static_cast<int>(i) + 1;
      if (e.kind == 3 || e.kind == 4 || e.kind == 7) {
        expected = app::ExtractFailure::kCreateTarget;
        stop = at;
      } else if (offset + e.size > length) {
        expected = app::ExtractFailure::kCopyData;
        stop = at;
        kept = (length - offset) / kBlock * kBlock;
      } else if (e.kind == 5 && e.size > 0) {
        expected = app::ExtractFailure::kCopyData;
        stop = at;
      } else if (e.damaged) {
        expected = app::ExtractFailure::kDamagedData;
        stop = at;
      }
      offset += e.size;
    }
  }
  fuzz::Check(outcome.failure == expected, "stopped for another reason than the model's");
  fuzz::Check(outcome.entry == stop, "stopped at another file than the model's");
  if (expected == app::ExtractFailure::kNone) {
    fuzz::Check(reported == static_cast<int>(entries.size()), "not every file was reported");
  } else if (expected != app::ExtractFailure::kOpenPackage) {
    fuzz::Check(reported == stop - 1, "files reported past the failure");
  }
  const base::Str255 text = app::FailureText(outcome);
  switch (expected) {
    case app::ExtractFailure::kNone:
      fuzz::Check(text.empty(), "a message without a failure");
      break;
    case app::ExtractFailure::kOpenPackage:
      fuzz::Check(text == app::kErrorOpeningSource, "wrong words for a missing package");
      break;
    case app::ExtractFailure::kCreateTarget:
      fuzz::Check(text == base::Str255(std::string(app::kErrorCreatingTarget) + "\r\n" +
                                       destination + "/" + entries[stop - 1].local),
                  "the creation message does not name the target");
      break;
    case app::ExtractFailure::kCopyData:
      fuzz::Check(text == app::kErrorCopying, "wrong words for a copy failure");
      break;
    case app::ExtractFailure::kDamagedData:
      fuzz::Check(text == base::Str255(std::string(app::kErrorCopying) + "\r\n" + destination +
                                       "/" + entries[stop - 1].local),
                  "the damage message does not name the target");
      break;
  }

  // What is on disk.
  if (expected == app::ExtractFailure::kOpenPackage) {
    for (const Entry& e : entries) {
      fuzz::Check(e.kind == 3 || e.kind == 5 || !fs::exists(scratch.path() / "d" / e.local),
                  "a file was made without a package");
    }
    return 0;
  }
  offset = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    const int at = static_cast<int>(i) + 1;
    const fs::path file = scratch.path() / "d" / e.local;
    if (stop == 0 || at < stop) {
      if (e.kind != 5) {
        fuzz::Check(ReadFile(file) == package.substr(offset, e.size),
                    "a file differs from its slice of the package");
      }
    } else if (at == stop && expected == app::ExtractFailure::kCopyData && e.kind != 5) {
      fuzz::Check(ReadFile(file) == package.substr(offset, kept),
                  "the file that ran out holds other than its whole blocks");
    } else if (at == stop && expected == app::ExtractFailure::kDamagedData) {
      fuzz::Check(!fs::exists(file), "a damaged file was left in place");
    } else if (at > stop && e.kind != 3 && e.kind != 5) {
      fuzz::Check(!fs::exists(file), "a file after the failure was created");
    }
    offset += e.size;
  }
  return 0;
}

// How fast the installer cuts a package into files, beside `cp -r` of the same tree on the same
// disk in the same run. Makes a synthetic package of files of mixed sizes (most small, some of a
// few hundred kilobytes, a few of megabytes, in sixteen folders) with its manifest, extracts it
// with the installation itself (staged, checked, committed), copies the extracted tree with cp -r,
// and prints the median times and the ratio. Beside them it times other ways of moving the bytes,
// each keeping the installer's per-file order and checks but not hashing the bytes: reads of
// several 16384-byte blocks at a time, and the kernel's in-kernel copy (copy_file_range).
// "read/write 16 KB" is the installation's own loop without the SHA-256, so the two lines side by
// side are the price of the digest check; the SHA-256 of the package's bytes in memory is printed
// as well.
//
//   build/extract_speed [folder] [megabytes] [runs]
//
// folder: where the scratch folder goes (default: the working folder; keep it on the disk you
// want to measure). megabytes: the package's size (default 1024). runs: timed runs of each
// way (default 3). It needs about three times the package's size on disk (the package, the tree
// extracted once as the source for cp, and one copy at a time), removes everything it made when
// it ends, and calls sync before each timed run so one run's write-back does not land on the
// next. Built with the benchmarks; not run by `make test` nor `make bench`.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/sha256.h"
#include "install/install_run.h"
#include "install/manifest.h"
#include "install/package_file.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The synthetic product: its manifest (owned here) and its package.
struct Product {
  std::vector<std::string> path_texts;
  std::vector<std::string_view> paths;
  std::vector<std::uint32_t> sizes;
  std::vector<base::Sha256Digest> digests;  // made as the package is written
  std::vector<std::string> folders;
  std::uint64_t bytes = 0;
  install::Manifest manifest() const { return {paths, sizes, digests}; }
};

std::uint32_t NextRandom(std::uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// Mixed sizes: 60 % up to 16 KB, 30 % from 16 KB to 256 KB, 10 % from 256 KB to 4 MB; every
// fifth size an exact number of 16384-byte blocks.
Product MakeProduct(std::uint64_t total) {
  Product p;
  std::uint32_t state = 2463534242u;
  for (int f = 0; f < 16; ++f) p.folders.push_back("Folder" + std::to_string(f));
  // The installation points a configuration file at its folders: a short one comes first.
  p.path_texts.push_back("tavrel.ini");
  p.sizes.push_back(64);
  p.bytes += 64;
  while (p.bytes < total) {
    const std::uint32_t kind = NextRandom(state) % 10;
    std::uint32_t size = kind < 6 ? 1 + NextRandom(state) % 16384
                         : kind < 9
                             ? 16384 + NextRandom(state) % (256 * 1024 - 16384)
                             : 256 * 1024 + NextRandom(state) % (4 * 1024 * 1024 - 256 * 1024);
    if (p.sizes.size() % 5 == 4) size = std::max<std::uint32_t>(size & ~16383u, 16384);
    size = static_cast<std::uint32_t>(std::min<std::uint64_t>(size, total - p.bytes));
    const std::size_t n = p.sizes.size();
    p.path_texts.push_back(p.folders[n % p.folders.size()] + "\\file" + std::to_string(n) + ".bin");
    p.sizes.push_back(size);
    p.bytes += size;
  }
  for (const std::string& path : p.path_texts) p.paths.push_back(path);
  return p;
}

// Writes the package and takes each file's digest from the bytes as they go out.
bool WritePackage(Product& p, const std::string& file) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  std::vector<char> chunk(1 << 20);
  std::uint32_t state = 88172645u;
  for (char& c : chunk) c = static_cast<char>(NextRandom(state));
  p.digests.clear();
  base::Sha256 hash;
  std::size_t entry = 0;
  std::uint64_t entry_left = p.sizes.empty() ? 0 : p.sizes[0];
  std::uint64_t left = p.bytes;
  bool ok = true;
  while (ok && left > 0) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(left, chunk.size()));
    ok = ::write(fd, chunk.data(), n) == static_cast<ssize_t>(n);
    for (std::size_t at = 0; at < n;) {
      const std::size_t take =
          static_cast<std::size_t>(std::min<std::uint64_t>(entry_left, n - at));
      hash.Update(chunk.data() + at, take);
      at += take;
      entry_left -= take;
      while (entry_left == 0 && entry < p.sizes.size()) {
        p.digests.push_back(hash.Finish());
        if (++entry < p.sizes.size()) entry_left = p.sizes[entry];
      }
    }
    left -= n;
    chunk[left % chunk.size()] ^= 0x5A;  // no two chunks alike
  }
  return ::close(fd) == 0 && ok;
}

// Seconds to hash the given bytes in memory, as the installation does: 16384 bytes at a time.
double HashSeconds(const std::vector<char>& bytes) {
  const auto start = Clock::now();
  base::Sha256 hash;
  for (std::size_t at = 0; at < bytes.size(); at += install::kTransferBlock) {
    hash.Update(bytes.data() + at, std::min(install::kTransferBlock, bytes.size() - at));
  }
  hash.Finish();  // in another translation unit, so none of the work can be dropped
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void MakeFolders(const Product& p, const fs::path& destination) {
  for (const std::string& folder : p.folders) fs::create_directories(destination / folder);
}

// ---- Other ways of moving the bytes, with the installer's loop around them: files in order,
// the package read strictly sequentially, a short read is a failure (install::ReadFully).

using BodyCopy = std::function<bool(int package, int target, std::uint32_t size)>;

BodyCopy ReadWriteOf(std::size_t transfer) {
  auto buffer = std::shared_ptr<char[]>(new char[transfer]);
  return [buffer, transfer](int package, int target, std::uint32_t size) {
    std::size_t left = size;
    while (left > 0) {
      const std::size_t n = std::min(left, transfer);
      if (!install::ReadFully(package, buffer.get(), n) ||
          !install::WriteFully(target, buffer.get(), n)) {
        return false;
      }
      left -= n;
    }
    return true;
  };
}

bool KernelCopy(int package, int target, std::uint32_t size) {
  std::size_t left = size;
  while (left > 0) {
    const ssize_t moved = ::copy_file_range(package, nullptr, target, nullptr, left, 0);
    if (moved <= 0) return false;
    left -= static_cast<std::size_t>(moved);
  }
  return true;
}

bool ExtractWith(const Product& p, const std::string& package_file, const std::string& destination,
                 const BodyCopy& copy) {
  const int package = ::open(package_file.c_str(), O_RDONLY);
  if (package < 0) return false;
  bool ok = true;
  for (std::size_t i = 0; ok && i < p.paths.size(); ++i) {
    std::string target = destination + "/" + p.path_texts[i];
    std::replace(target.begin() + static_cast<std::ptrdiff_t>(destination.size()), target.end(),
                 '\\', '/');
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ok = fd >= 0 && copy(package, fd, p.sizes[i]);
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
  }
  ::close(package);
  return ok;
}

bool CopyTree(const fs::path& from, const fs::path& to) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::execlp("cp", "cp", "-r", from.c_str(), to.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

struct Way {
  std::string name;
  std::function<bool(const fs::path& destination)> run;  // into a fresh destination
  std::vector<double> seconds;
  double Median() const {
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
  }
};

// The installation itself into the folder: staged, checked, committed; no shortcuts.
bool Install(const Product& product, const std::string& package, const fs::path& to) {
  install::InstallRequest request;
  request.destination = to.string();
  request.working_folder = fs::current_path().string();
  request.package = package;
  request.manifest = product.manifest();
  request.version = "bench";
  request.desktop_icon = request.menu_items = false;
  return install::Install(request, {}).failure == install::InstallFailure::kNone;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  const std::uint64_t megabytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;

  std::string scratch_name = (parent / "extract-speed-XXXXXX").string();
  if (::mkdtemp(scratch_name.data()) == nullptr) {
    std::perror("extract_speed: scratch folder");
    return 1;
  }
  const fs::path scratch = scratch_name;
  Product product = MakeProduct(megabytes << 20);
  const std::string package = (scratch / "setup.dat").string();
  const fs::path source = scratch / "source";
  int status = 0;
  if (!WritePackage(product, package)) {
    std::fprintf(stderr, "extract_speed: cannot write the package\n");
    status = 1;
  }
  MakeFolders(product, source);
  if (status == 0 && !Install(product, package, source)) {
    std::fprintf(stderr, "extract_speed: the first extraction failed\n");
    status = 1;
  }
  std::printf("package: %zu files, %.1f MB, in %s\n", product.sizes.size(),
              static_cast<double>(product.bytes) / (1 << 20), scratch.c_str());

  std::vector<Way> ways;
  ways.push_back({"cp -r", [&](const fs::path& to) { return CopyTree(source, to); }, {}});
  ways.push_back(
      {"Install (SHA-256)", [&](const fs::path& to) { return Install(product, package, to); }, {}});
  for (const std::size_t blocks : {1, 4, 16, 64}) {
    const BodyCopy copy = ReadWriteOf(blocks * 16384);
    ways.push_back({"read/write " + std::to_string(blocks * 16) + " KB",
                    [&, copy](const fs::path& to) {
                      MakeFolders(product, to);
                      return ExtractWith(product, package, to.string(), copy);
                    },
                    {}});
  }
  ways.push_back({"copy_file_range",
                  [&](const fs::path& to) {
                    MakeFolders(product, to);
                    return ExtractWith(product, package, to.string(), KernelCopy);
                  },
                  {}});

  const fs::path target = scratch / "target";
  for (int run = 0; status == 0 && run < runs; ++run) {
    // Each run starts with another way, so none always follows the same one.
    for (std::size_t k = 0; k < ways.size(); ++k) {
      Way& way = ways[(k + static_cast<std::size_t>(run)) % ways.size()];
      fs::remove_all(target);
      ::sync();
      const auto start = Clock::now();
      const bool ok = way.run(target);
      way.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (!ok) {
        std::fprintf(stderr, "extract_speed: %s failed\n", way.name.c_str());
        status = 1;
        break;
      }
    }
  }
  if (status == 0) {
    const double cp = ways[0].Median();
    std::printf("%-22s %10s %10s %8s   %s\n", "median of runs", "seconds", "MB/s", "vs cp",
                "each run");
    for (const Way& way : ways) {
      const double s = way.Median();
      std::printf("%-22s %10.3f %10.0f %7.2fx  ", way.name.c_str(), s,
                  static_cast<double>(product.bytes) / (1 << 20) / s, s / cp);
      for (const double each : way.seconds) std::printf(" %.3f", each);
      std::printf("\n");
    }
    std::printf("Install with its SHA-256 check vs the same loop unchecked: %.2fx\n",
                ways[1].Median() / ways[2].Median());
    std::vector<char> memory(256 << 20);
    std::uint32_t state = 12345u;
    for (char& c : memory) c = static_cast<char>(NextRandom(state));
    std::vector<double> hashing;
    for (int run = 0; run < std::max(runs, 1); ++run) hashing.push_back(HashSeconds(memory));
    std::sort(hashing.begin(), hashing.end());
    std::printf("SHA-256 in memory: %.0f MB/s\n",
                static_cast<double>(memory.size()) / (1 << 20) / hashing[hashing.size() / 2]);
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return status;
}

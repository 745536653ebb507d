// How fast the installer cuts a package into files and checks an installation, each beside
// baselines timed in the same run on the same disk. Makes a synthetic package of files of mixed
// sizes (most small, some of a few hundred kilobytes, a few of megabytes, in sixteen folders) with
// its manifest, then times, round after round:
//   extraction: the installation itself (staged, SHA-256 checked, flushed, committed); the same
//     16 KB read/write loop over the same files unchecked, once as it is and once ending with the
//     flush the installation makes; and `cp -r` of an extracted tree;
//   checking: --verify of an extracted tree (every file read again and hashed); `sha256sum` of
//     the same files; `cat` of them to /dev/null, which only reads. These read from the page cache.
// It prints the median of each and the ratios that say what the checks cost, and the SHA-256 of
// bytes in memory.
//
//   build/extract_speed [folder] [megabytes] [runs]
//
// folder: where the scratch folder goes (default: the working folder; keep it on the disk you
// want to measure). megabytes: the package's size (default 1024). runs: rounds of each way
// (default 5). It needs about three times the package's size on disk (the package, the tree
// extracted once as the source for cp and the checks, and one copy at a time), removes everything
// it made when it ends, and calls sync before each extraction so one run's write-back does not
// land on the next. Built with the benchmarks; not run by `make test` nor `make bench`.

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
#include "install/verify_installation.h"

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

std::string FilePath(const Product& p, std::size_t i, const std::string& folder) {
  std::string path = folder + "/" + p.path_texts[i];
  std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '\\', '/');
  return path;
}

// The installation's loop without its digest: the files in order, the package read strictly
// sequentially in 16 KB blocks, a short read a failure (install::ReadFully). flush: end with the
// one flush of the file system the installation makes before it commits.
bool ExtractUnchecked(const Product& p, const std::string& package_file,
                      const std::string& destination, bool flush) {
  const int package = ::open(package_file.c_str(), O_RDONLY);
  if (package < 0) return false;
  std::vector<char> buffer(install::kTransferBlock);
  bool ok = true;
  for (std::size_t i = 0; ok && i < p.paths.size(); ++i) {
    const int fd = ::open(FilePath(p, i, destination).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ok = fd >= 0;
    for (std::size_t left = ok ? p.sizes[i] : 0; ok && left > 0;) {
      const std::size_t n = std::min(left, buffer.size());
      ok = install::ReadFully(package, buffer.data(), n) &&
           install::WriteFully(fd, buffer.data(), n);
      left -= n;
    }
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
  }
  if (ok && flush) {
    const int folder = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY);
    ok = folder >= 0 && ::syncfs(folder) == 0;
    if (folder >= 0) ::close(folder);
  }
  ::close(package);
  return ok;
}

// Runs a program with its output thrown away; true when it ends with status 0.
bool RunQuietly(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, STDOUT_FILENO);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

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

struct Way {
  std::string name;
  std::function<bool()> run;
  std::vector<double> seconds;
  double Median() const {
    std::vector<double> s = seconds;
    std::sort(s.begin(), s.end());
    return s.empty() ? 0 : s[s.size() / 2];
  }
};

// Rounds of every way, each round begun with another one so that none always follows the same;
// prepare runs, untimed, before each. False when a way failed.
bool TimeRounds(std::vector<Way>& ways, int runs, const std::function<void()>& prepare) {
  for (int run = 0; run < runs; ++run) {
    for (std::size_t k = 0; k < ways.size(); ++k) {
      Way& way = ways[(k + static_cast<std::size_t>(run)) % ways.size()];
      prepare();
      const auto start = Clock::now();
      const bool ok = way.run();
      way.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
      if (!ok) {
        std::fprintf(stderr, "extract_speed: %s failed\n", way.name.c_str());
        return false;
      }
    }
  }
  return true;
}

// One line per way, its time also as a multiple of the last way's, which is called versus.
void PrintTable(const std::vector<Way>& ways, std::uint64_t bytes, const char* versus) {
  const Way& baseline = ways.back();
  std::printf("%-30s %8s %8s %8s   %s\n", "median of runs", "seconds", "MB/s", versus, "each run");
  for (const Way& way : ways) {
    const double s = way.Median();
    std::printf("%-30s %8.3f %8.0f %7.2fx  ", way.name.c_str(), s,
                static_cast<double>(bytes) / (1 << 20) / s, s / baseline.Median());
    for (const double each : way.seconds) std::printf(" %.3f", each);
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::current_path();
  const std::uint64_t megabytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1024;
  const int runs = argc > 3 ? std::atoi(argv[3]) : 5;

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

  const fs::path target = scratch / "target";
  const auto unchecked = [&](bool flush) {
    MakeFolders(product, target);
    return ExtractUnchecked(product, package, target.string(), flush);
  };
  std::vector<Way> extraction = {
      {"Install (SHA-256 checked)", [&] { return Install(product, package, target); }, {}},
      {"read/write 16 KB, flushed", [&] { return unchecked(true); }, {}},
      {"cp -r",
       [&] {
         return RunQuietly({"cp", "-r", source.string(), target.string()});
       },
       {}},
      {"read/write 16 KB (unchecked)", [&] { return unchecked(false); }, {}},
  };

  std::vector<std::string> files;
  for (std::size_t i = 0; i < product.paths.size(); ++i) {
    files.push_back(FilePath(product, i, source.string()));
  }
  const auto program = [&](const char* name) {
    std::vector<std::string> arguments = {name};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return RunQuietly(arguments);
  };
  std::FILE* null = std::fopen("/dev/null", "w");
  std::vector<Way> checking = {
      {"--verify", [&] { return install::VerifyInstallation(source.string(), null) == 0; }, {}},
      {"sha256sum", [&] { return program("sha256sum"); }, {}},
      {"cat > /dev/null", [&] { return program("cat"); }, {}},
  };

  if (status == 0) {
    const bool extracted = TimeRounds(extraction, runs, [&] {
      fs::remove_all(target);
      ::sync();
    });
    // Once untimed, so that every way reads from the page cache.
    const bool checked = extracted && program("cat") && TimeRounds(checking, runs, [] {});
    if (!checked) status = 1;
  }
  if (status == 0) {
    std::printf("\nExtraction\n");
    PrintTable(extraction, product.bytes, "vs loop");
    std::printf(
        "Install with its SHA-256 check vs the same loop unchecked: %.2fx, flushed: %.2fx\n",
        extraction[0].Median() / extraction[3].Median(),
        extraction[0].Median() / extraction[1].Median());
    std::printf("\nChecking the extracted tree (from the page cache)\n");
    PrintTable(checking, product.bytes, "vs cat");
    std::printf("--verify: %.0f MB/s, %.2fx the time of cat\n",
                static_cast<double>(product.bytes) / (1 << 20) / checking[0].Median(),
                checking[0].Median() / checking[2].Median());

    std::vector<char> memory(256 << 20);
    std::uint32_t state = 12345u;
    for (char& c : memory) c = static_cast<char>(NextRandom(state));
    std::vector<double> hashing;
    for (int run = 0; run < std::max(runs, 1); ++run) hashing.push_back(HashSeconds(memory));
    std::sort(hashing.begin(), hashing.end());
    std::printf("\nSHA-256 in memory, 16 KB at a time: %.0f MB/s\n",
                static_cast<double>(memory.size()) / (1 << 20) / hashing[hashing.size() / 2]);
  }
  if (null != nullptr) std::fclose(null);
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  return status;
}

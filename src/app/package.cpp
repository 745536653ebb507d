#include "app/package.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/program_end.h"
#include "app/startup.h"
#include "app/wizard_state.h"
#include "base/sha256.h"
#include "gui/message_box.h"
#include "gui/redraw.h"
#include "platform/latin1.h"

namespace app {
namespace {

// A descriptor closed when it goes out of scope; errors of that close are not looked at (the
// target's own close is checked where it matters).
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int f) : fd(f) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Closes now and says whether the data reached the file system without an error.
  bool Close() {
    const int result = ::close(fd);
    fd = -1;
    return result == 0;
  }
};

// One file's body: whole blocks, then the remainder, each fed to hash from the buffer it was
// read into. A block is written only once it has been read whole, so after a short package the
// target holds the whole blocks before the one that ran past the end.
bool CopyBody(int package, int target, std::uint32_t size, char* buffer, base::Sha256& hash) {
  for (std::uint32_t block = 0; block < (size >> 14); ++block) {
    if (!ReadFully(package, buffer, kTransferBlock)) return false;
    hash.Update(buffer, kTransferBlock);
    if (!WriteFully(target, buffer, kTransferBlock)) return false;
  }
  const std::size_t rest = size & (kTransferBlock - 1);
  if (!ReadFully(package, buffer, rest)) return false;
  hash.Update(buffer, rest);
  return WriteFully(target, buffer, rest);
}

// destination + "/" + the entry's path with '\' turned into '/', or false when that does not fit
// a Str255: cut, it would name some other file. target then holds what fits.
bool TargetName(const base::Str255& destination, std::string_view path, base::Str255& target) {
  const std::string name = destination.str() + "/" + install::HostRelativePath(path);
  target = name;
  return name.size() <= base::Str255::kCapacity;
}

}  // namespace

// Exactly count bytes, or false: an error or the end of the package before count bytes.
bool ReadFully(int fd, char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t got = ::read(fd, buffer, count);
    if (got <= 0) return false;
    buffer += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteFully(int fd, const char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd, buffer, count);
    if (put <= 0) return false;
    buffer += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

bool PackageSizeMatches(std::string_view package_path, const install::Manifest& manifest) {
  const Descriptor package(::open(platform::HostPath(package_path).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status;
  if (package.fd < 0 || ::fstat(package.fd, &status) != 0) return false;
  std::uint32_t sum = 0;
  for (int i = 1; i <= manifest.count(); ++i) sum += manifest.Size(i);
  return static_cast<std::uint64_t>(status.st_size) == sum;
}

void CheckPackage() {
  if (PackageSizeMatches(kPackageFile, install::BuiltinManifest())) return;
  if (!gui::AskYesNo(kPackageCorruptedQuestion)) FatalError(kPackageCorrupted);
}

ExtractOutcome ExtractFiles(const install::Manifest& manifest, std::string_view package_path,
                            const base::Str255& destination, const FileWritten& file_written) {
  Descriptor package(::open(platform::HostPath(package_path).c_str(), O_RDONLY | O_CLOEXEC));
  if (package.fd < 0) return {ExtractFailure::kOpenPackage, 0, {}};
  const auto buffer = std::make_unique<char[]>(kTransferBlock);
  base::Sha256 hash;
  ExtractOutcome outcome;
  for (int i = 1; i <= manifest.count(); ++i) {
    outcome.entry = i;
    if (!TargetName(destination, manifest.Path(i), outcome.target)) {
      outcome.failure = ExtractFailure::kCreateTarget;
      return outcome;
    }
    Descriptor target(::open(platform::HostPath(outcome.target.view()).c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (target.fd < 0) {
      outcome.failure = ExtractFailure::kCreateTarget;
      return outcome;
    }
    if (!CopyBody(package.fd, target.fd, manifest.Size(i), buffer.get(), hash) || !target.Close()) {
      outcome.failure = ExtractFailure::kCopyData;
      return outcome;
    }
    if (hash.Finish() != manifest.Digest(i)) {
      // Whether the removal succeeds or not, the failure to report is the damage.
      ::unlink(platform::HostPath(outcome.target.view()).c_str());
      outcome.failure = ExtractFailure::kDamagedData;
      return outcome;
    }
    if (file_written) file_written(i, outcome.target);
  }
  return {};
}

base::Str255 FailureText(const ExtractOutcome& outcome) {
  switch (outcome.failure) {
    case ExtractFailure::kNone:
      return {};
    case ExtractFailure::kOpenPackage:
      return kErrorOpeningSource;
    case ExtractFailure::kCreateTarget:
      return base::Str255(kErrorCreatingTarget) + "\r\n" + outcome.target.view();
    case ExtractFailure::kCopyData:
      return kErrorCopying;
    case ExtractFailure::kDamagedData:
      return base::Str255(kErrorCopying) + "\r\n" + outcome.target.view();
  }
  return {};
}

void ExtractPackage(const base::Str255& destination) {
  const ExtractOutcome outcome = ExtractFiles(install::BuiltinManifest(), kPackageFile, destination,
                                              [](int, const base::Str255& target) {
                                                Wizard().CurrentFileText = target;
                                                Wizard().ProgressDone += 1;
                                                gui::RepaintWindow(Installer().WizardWindow);
                                              });
  if (outcome.failure != ExtractFailure::kNone) FatalError(FailureText(outcome));
  Wizard().CurrentFileText = base::Str255();
}

}  // namespace app

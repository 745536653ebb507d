#pragma once

// Notes what an installation writes, as it writes it, and leaves it behind as the install record
// (install_record.h) once the work is done.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/sha256.h"
#include "base/str255.h"
#include "install/install_record.h"

namespace app {

class RecordKeeper {
 public:
  // destination: the installation's folder, a host path (a relative one is taken from the
  // working folder; the record holds absolute paths). A record already there (an earlier
  // installation into the same folder) is read, so the folders and shortcuts it made stay
  // listed although this installation finds them made.
  explicit RecordKeeper(std::string destination);

  // Makes every missing folder along the path text, outermost first, noting each one made.
  void MakeFolders(const base::Str255& path);
  // A file written with these contents (known without reading it back).
  void NoteFile(std::string host_path, std::uint64_t size, const base::Sha256Digest& digest);
  // A file written, then changed after it was noted: read again. False when it cannot be read.
  bool NoteChangedFile(const std::string& host_path);
  // A desktop entry written: read for its size and digest. False when it cannot be read.
  bool NoteShortcut(const std::string& host_path);
  void NoteSetting(std::string_view key, std::string_view value);

  // Writes the record into the destination, dated now. False when it could not be written.
  bool Save();

  const install::InstallRecord& record() const { return record_; }

 private:
  install::InstallRecord record_;
  install::InstallRecord earlier_;
};

}  // namespace app

#pragma once

// Replacing a file so that a crash or a failure at any moment leaves either the old file, whole,
// or the new one, whole: the bytes go into a hidden temporary file beside it, reach the disk,
// and only then take the file's name; the folder is flushed afterwards so the new name lasts.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

struct AtomicFileState {
  // Tests only: called after the temporary file is complete and flushed, just before the
  // rename, with the temporary file's path (to stand for a crash at that moment).
  void (*before_rename)(const std::string& temporary) = nullptr;
};

AtomicFileState& AtomicFile();

// The permission bits a new file gets from the umask (rw for everyone, less the mask).
mode_t NewFileMode();
// The permission bits of the file at host_path, or NewFileMode() when there is none.
mode_t ModeToKeep(const std::string& host_path);

// Writes bytes as the file host_path with the given permission bits. The temporary name is
// the folder, temporary_prefix (a short hidden name such as ".entry-") and six characters that
// mkstemp picks, so any name the folder allows leaves room for it. False when the file could not
// be written; the old file is then untouched and no temporary file stays.
bool ReplaceFile(const std::string& host_path, std::string_view bytes, mode_t mode,
                 std::string_view temporary_prefix);

}  // namespace platform

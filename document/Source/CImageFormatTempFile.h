// Replacing a file by a new version safely: the new contents go to a unique file beside the
// target with the target's permissions, reach the disk, then one rename puts them in place.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdint>
#include <string>

class CImageFormatTempFile {
 public:
  CImageFormatTempFile() = default;
  CImageFormatTempFile(const CImageFormatTempFile&) = delete;
  CImageFormatTempFile& operator=(const CImageFormatTempFile&) = delete;
  // Removes the temporary file unless Commit succeeded.
  ~CImageFormatTempFile();

  // Makes the empty temporary file for target: in the same folder, hidden, named for this
  // process and ending in the target's extension (a name too long to carry beside that is
  // stood for by a hash of it), noted as a save in progress, with the target's permission bits
  // or, for a new target, 0666 less the umask. A link is a name like a new one: the commit
  // replaces the link itself, never the file it points to. Only a regular file or a new name is a target: anything else
  // is refused with EINVAL (EISDIR for a folder), and a file the user may not write with EACCES (EROFS on a read-only
  // volume), before a byte is written. 0 or the system error number (logged).
  int Create(CFURLRef target);
  // The temporary file to write (borrowed; null before Create).
  CFURLRef GetURL() const { return fTempURL; }
  // Flushes the written file to the disk and renames it over the target, then flushes the
  // folder. On failure the temporary file is removed and the target left as it was.
  int Commit();
  // The same, but renamed to `name` in the target's folder only while no item has that name
  // (never replacing one): EEXIST, not logged, leaves the temporary file for another name.
  int CommitNew(const std::string& name);
  // Removes the temporary file now.
  void Discard();

 private:
  int CommitTo(const std::string& target, bool noReplace);
  void ForgetNote();

  std::string fTarget;
  std::string fTemp;
  CFURLRef fTempURL = nullptr;
  uint64_t fNote = 0;  // the save-in-progress note of the temporary file
};

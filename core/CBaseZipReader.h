// The zip reader behind the unzip handle: walks an archive entry by entry, reads or
// extracts the current entry and removes entries by rewriting the archive.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CBaseCore.h"
#include "QVZip.h"

struct unz_file_info64_s;

// One reader is used by one thread at a time.
class QV_EXPORT CUnZipArchive : public CBaseCore {
 public:
  CUnZipArchive();
  ~CUnZipArchive() override;

  static CUnZipArchive* From(QVUnzipRef unzip) { return reinterpret_cast<CUnZipArchive*>(unzip); }
  QVUnzipRef Handle() { return reinterpret_cast<QVUnzipRef>(this); }

  // Closes any open archive and opens the one at path (kept even when opening fails).
  bool openArchive(CFStringRef path);
  bool openArchiveUrl(CFURLRef url);
  void closeArchive();
  bool isOpen() const { return fArchive != nullptr || fEmpty; }

  // Make an entry current and open it for reading. -102 without an archive, -100
  // after the last entry or for a name not held (names compare case-sensitively).
  int setFirstFileCurrent();
  int setNextFileCurrent();
  int setFileCurrent(CFStringRef name);

  void getCurrentFileInfo();
  // The current entry's name, a new string; null without a current entry or when
  // the stored name is not UTF-8.
  CFStringRef getCurrentFileNameCopy();
  // 0 with the size, or -1 with size 0 without a current entry.
  int getCurrentFileUncompressedSize(uint64_t* size);
  // 0 with the stored (compressed) size and the Unix mode bits the archiver recorded (0 when
  // it was not a Unix archiver), or -1 with both 0 without a current entry.
  int getCurrentFileAttributes(uint64_t* compressedSize, uint32_t* unixMode);
  // The count read, 0 at the end of the entry, or a negative code (-102 without archive).
  int readCurrentFile(void* buffer, int length);
  int allocBuffer();

  // Writes the current entry, from its start, to the file URL (whose folder must exist).
  int extractCurrentFile(CFURLRef url);
  // The checked extraction under the entry's own name into folder (see QVZip.h).
  int extractCurrentFileInto(CFURLRef folder);

  // The most bytes the extractions after an open may write in all: an entry that would go
  // beyond it is refused with EFBIG, and so is one that would leave less than a safety
  // margin free on the disk (ENOSPC); everything extracted since the open is then removed.
  // 0 puts back the default, 64 times the archive's size and at least 1 GiB.
  void setWriteLimit(uint64_t bytes);

  // Rewrites the archive without the entries whose names match (ignoring case).
  // The new archive is written beside the old one and renamed over it; on any
  // failure the archive is left as it was. 0 (also when nothing matched), -102
  // without archive or names, -103 for an archive that does not read, -104 when the
  // temporary archive cannot be made, 1025 for entries that cannot be copied
  // unchanged, the zip library's codes otherwise (-1 when writing or renaming failed).
  // This reader keeps reading the archive as it was.
  int deleteFromArchive(CFArrayRef names);
  int deleteFromArchive(CFStringRef name);

 private:
  int openCurrentEntry();
  int writeCurrentEntryAt(int folderFd, const char* leaf, const std::string& path);
  int currentRawName(char** outName, size_t* outLength);
  void startWriteBudget();
  int checkWriteBudget(int folderFd, uint64_t bytes);
  void refuse(int err);

  void* fArchive = nullptr;                         // the zip library's reader, null when closed
  bool fEmpty = false;                              // open on an archive without entries (see openArchive)
  unz_file_info64_s* fInfo = nullptr;               // the current entry's information
  bool fHasCurrent = false;                         // an entry has been made current
  char* fPath = nullptr;                            // UTF-8 path given to openArchive
  unsigned char* fBuffer = nullptr;                 // copy buffer, made on first use
  uint64_t fWriteLimit = 0;                         // set by the caller; 0 for the default
  uint64_t fBudget = 0;                             // the limit in force since the open
  uint64_t fWritten = 0;                            // bytes extracted since the open
  int fRefusal = 0;                                 // why extraction was refused since the open, or 0
  std::vector<std::pair<std::string, bool>> fMade;  // paths extracted since the open; true for folders
};

// Zip archive writers: entries from named byte blocks (files and folder entries),
// duplicate names skipped; the archive is staged beside its path and appears on close.
#pragma once

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>

#include "CBaseCore.h"
#include "QVCoreTypes.h"

class CZipStagedFile;

// The state both writers share: the open archive, its path and the names added.
// Not thread-safe: one thread writes an archive at a time.
class QV_EXPORT CBaseZipWriter : public CBaseCore {
 public:
  // Closes any open archive, then opens path: create makes a new archive (replacing
  // any file there when closed), otherwise entries are added to the existing archive.
  // Until closeArchive the file at path is left untouched. Returns whether an
  // archive is open. The set of added names is kept.
  bool openArchive(CFStringRef path, bool create);
  // Completes the last entry and the central directory, then puts the archive in
  // place. 0, or the zip library's code (-1 when writing or renaming failed; the
  // file at path is then as it was). Does nothing and answers 0 when closed.
  int closeArchive();
  bool isOpen() const { return fArchive != nullptr; }

 protected:
  CBaseZipWriter() = default;
  ~CBaseZipWriter() override;
  int addEntry(CFStringRef name, const void* bytes, CFIndex length, bool markFolders);

 private:
  void* fArchive = nullptr;                 // the zip library's writer, null when closed
  CFStringRef fPath = nullptr;              // the path given to openArchive, null when closed
  CFMutableDictionaryRef fNames = nullptr;  // names added so far (keys), made on first use
  CZipStagedFile* fStage = nullptr;         // the temporary file behind fArchive
};

// The writer other deliverables use: a name ending in "/" is a folder entry.
class QV_EXPORT QVZipArchive : public CBaseZipWriter {
 public:
  // Adds one entry compressed with deflate at zlib's default level, dated now,
  // named in UTF-8 with the zip UTF-8 flag. -102 without an open archive or for a
  // bad argument; 0 without adding for a null name, a name already added or one
  // that cannot be converted; 0 when added; the zip library's code otherwise.
  // A folder entry stores no bytes and gets the attributes of a drwxr-xr-x folder.
  int addToArchive(CFStringRef name, const void* bytes, CFIndex length);
};

// The same writer without folder entries; empty data adds nothing.
class QV_EXPORT CZipArchive : public CBaseZipWriter {
 public:
  int addToArchive(CFStringRef name, const void* bytes, CFIndex length);
};

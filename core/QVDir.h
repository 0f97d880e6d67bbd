// QVDir: a folder given as a QVString path that lists, creates, renames and removes its
// entries over the file services; each operation leaves its result code in getLastError.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVCoreTypes.h"
#include "QVFileMgr.h"
#include "QVString.h"

// Kinds of entryList.
enum : unsigned { kQVDirFolders = 1, kQVDirFiles = 2 };

class QV_EXPORT QVDir {
 public:
  // The path string is path followed by "/" (also when path already ends in "/").
  explicit QVDir(const QVString& path);
  // base, "/" unless base ends in "/" or first is empty, first, "/" unless the text ends in
  // "/" or second is empty, second; then "/".
  QVDir(const QVString& base, const QVString& first, const QVString& second);
  // Copies take the folder and path string; the extension filters stay with each object.
  QVDir(const QVDir& other);
  QVDir& operator=(const QVDir& other);
  ~QVDir();

  // The result code of the calling thread's most recent QVDir operation (0 for success).
  static int getLastError();
  // A new mutable string "Zelk", the name of the product family's folders.
  static CFMutableStringRef createSoftwareDirectoryName();
  // Creates url (with missing parents) when it does not exist; a failure is logged.
  static void createDirectory(CFURLRef url);

  bool exists() const;
  CFURLRef getPath() const { return fURL; }  // borrowed
  QVString getPathString() const { return fPath; }

  // Entry names are relative paths inside this folder: "", absolute paths and "." or ".."
  // steps are refused (false, last error 1005).
  bool mkdir(const QVString& name);
  bool rmdir(const QVString& name);
  bool rename(const QVString& oldName, const QVString& newName);
  bool removePreset(const QVString& name);  // a missing file counts as removed

  void setExtensionFilters(const QVStringList& filters);
  // Names (not paths) of the entries not beginning with ".": folders with kQVDirFolders,
  // files with kQVDirFiles whose names end with one of the filters (ignoring case) when
  // filters are set. order 1 sorts by name.
  QVStringList entryList(unsigned kinds, QVFileSortOrder order) const;

 private:
  CFURLRef CreateEntryURL(const QVString& name, bool folder) const;

  CFURLRef fURL = nullptr;
  QVString fPath;
  QVStringList fFilters;
};

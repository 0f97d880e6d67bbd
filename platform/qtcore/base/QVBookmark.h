// A reference-counted bookmark of a file or folder: its path and whether it is a folder, in
// a stored form that later runs load again. Opening one for access does nothing here.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <QByteArray>
#include <QString>

#include <atomic>

// Stored form (version 1): a binary property list holding the dictionary
//   {"v": 1, "path": <absolute path>, "folder": <bool>}
// which is also the bookmark's information dictionary. Later forms keep reading version 1.
class QVBookmark {
 public:
  static constexpr int kFormVersion = 1;
  // Stored forms larger than this are refused.
  static constexpr qsizetype kMaxBytes = 64 * 1024;

  // An empty bookmark with one reference.
  QVBookmark() = default;
  // A new bookmark of path with one reference; null for a path that is empty, not absolute
  // or holds a NUL.
  static QVBookmark* create(const QString& path, bool isFolder);

  void retain() { fRefs.fetch_add(1, std::memory_order_relaxed); }
  void release() {
    if (fRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // Loads the stored form: 0, or 1005 (left empty) for bytes that are too large, do not
  // parse, or do not hold a usable bookmark.
  int load(const QByteArray& bytes);
  // Loads an information dictionary; 0 or 1005 as above.
  int load(CFDictionaryRef info);
  // The stored form; empty for an empty bookmark.
  QByteArray save() const;
  // A new information dictionary (the caller releases it); null for an empty bookmark.
  CFDictionaryRef getInfoCopy() const;

  const QString& path() const { return fPath; }
  bool isFolder() const { return fIsFolder; }
  bool isEmpty() const { return fPath.isEmpty(); }
  // Opens the bookmark for access: nothing to do on this platform; 0.
  int checkout() { return 0; }
  // Whether the process may reach the path: no access control stands between a process and
  // the file system here, so always true (writability is the file system's own answer).
  static bool hasSandboxAccess(const QString& path, bool isFolder) {
    (void)path;
    (void)isFolder;
    return true;
  }

 private:
  ~QVBookmark() = default;
  static bool Usable(const QString& path);

  std::atomic<int> fRefs{1};
  QString fPath;
  bool fIsFolder = false;
};

// Releases a bookmark reference at the end of a scope.
class QVBookmarkHolder {
 public:
  explicit QVBookmarkHolder(QVBookmark* bookmark = nullptr) : fBookmark(bookmark) {}
  ~QVBookmarkHolder() {
    if (fBookmark) fBookmark->release();
  }
  QVBookmarkHolder(const QVBookmarkHolder&) = delete;
  QVBookmarkHolder& operator=(const QVBookmarkHolder&) = delete;
  QVBookmark* get() const { return fBookmark; }

 private:
  QVBookmark* fBookmark;
};

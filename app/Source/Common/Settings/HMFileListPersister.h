// An ordered list of file bookmarks, most recent first, each with a removed mark, with an
// optional length limit and a stored form (an XML property list of information dictionaries).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "QVBookmark.h"

// Paths are compared exactly after canonical composition (NFC): "A.jpg" and "a.jpg" are two
// files on this platform and stay two entries.
class HMFileListPersister {
 public:
  // Stored lists larger than these are refused.
  static constexpr qsizetype kMaxBytes = 4 * 1024 * 1024;
  static constexpr int kMaxEntries = 10000;

  HMFileListPersister() = default;
  virtual ~HMFileListPersister();
  HMFileListPersister(const HMFileListPersister&) = delete;
  HMFileListPersister& operator=(const HMFileListPersister&) = delete;

  // -1 means no limit.
  void setFileLimit(int limit) { fLimit = limit; }
  int fileLimit() const { return fLimit; }

  // Entries marked removed are not saved.
  void save(QByteArray& bytes) const;
  // 0 (also for empty bytes: nothing stored), or -1 with the list unchanged when the bytes do not
  // parse as an array. Appends a
  // bookmark for each usable dictionary while the limit is -1 or its index is below it.
  int load(const QByteArray& bytes);

  // The entry's bookmark (the list keeps it), or null when none could be made.
  QVBookmark* addFile(const QString& path);
  void clear();
  QVBookmark* fileBookmark(const QString& path) const;
  // Appends the path of every entry that is not marked removed, in list order.
  void files(QList<QString>& out) const;
  void removeFile(const QString& path);
  int count() const { return int(fEntries.size()); }

 private:
  struct Entry {
    QVBookmark* bookmark;
    bool removed;
  };
  int IndexOf(const QString& path) const;

  QList<Entry> fEntries;
  int fLimit = -1;
};

// The items one source holds, as the last scan of its folder found them (photos and videos,
// regular files only), under a lock of its own so the dialog and the job can read it together.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <mutex>

#include "QVExploreKey.h"
#include "QVQtPath.h"

class BRImportItem;

class BRImportContent {
 public:
  BRImportContent() = default;
  ~BRImportContent();
  BRImportContent(const BRImportContent&) = delete;
  BRImportContent& operator=(const BRImportContent&) = delete;

  // What a scan left out and why ("<path>: <reason>"), one line each.
  struct ScanResult {
    QList<BRImportItem*> items;  // one reference each, for the caller
    QStringList skipped;
  };
  // The photos and videos below root (with subfolders: the whole tree, else root's own files),
  // in name order per folder, folders first-seen order. FIFOs, sockets and devices are skipped;
  // links are followed only when they stay inside root, each folder (device and inode) is read
  // once. Keys count from firstKey.
  static ScanResult scan(const QVQtPath& root, bool subfolders, qint64 firstKey = 1);

  // Replaces the items (a reference taken to each).
  void setItems(const QList<BRImportItem*>& items);
  // New references to every item, in order.
  QList<BRImportItem*> itemsCopy() const;
  // A new reference to the item of that key, or null.
  BRImportItem* itemCopy(const QVExploreKey& key) const;
  // The keys of the checked items, in order.
  QList<QVExploreKey> checkedKeys() const;
  int count() const;
  int checkedCount() const;

 private:
  mutable std::mutex fLock;
  QList<BRImportItem*> fItems;  // one reference each; guarded by fLock
};

// The items one import downloads from a source: the list the session was opened with, the
// checked keys handed out and each item taken out as the job asks for it.
#pragma once

#include <QList>
#include <QMutex>
#include <QString>

#include "QVExploreKey.h"

class BRImportItem;

class BRDownloadSessionPrivate {
 public:
  explicit BRDownloadSessionPrivate(const QString& deviceId) : fDeviceId(deviceId) {}
  ~BRDownloadSessionPrivate();
  BRDownloadSessionPrivate(const BRDownloadSessionPrivate&) = delete;
  BRDownloadSessionPrivate& operator=(const BRDownloadSessionPrivate&) = delete;

  const QString& deviceId() const { return fDeviceId; }
  // The list becomes a copy of items (a reference taken to each).
  void setItemsToDownload(const QList<BRImportItem*>& items);
  // The keys of the checked items, in list order.
  void getItemsToDownload(QList<QVExploreKey>& keys);
  // The first item of that key, out of the list; its reference passes to the caller. Null when none.
  BRImportItem* takeItem(const QVExploreKey& key);

 private:
  const QString fDeviceId;
  QMutex fLock;
  QList<BRImportItem*> fItems;  // one reference each; guarded by fLock
};

// A group into the Trash as one: the records read first (a failure stops the group before any
// file moves), the files trashed in order and put back when a later one fails, the rows removed.
#include "HMFileOpRecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <cstring>

#include "HMFileUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"

int HMFileOpRecycle::run(HMFileOpItemGroup& group, QString* reason) {
  auto text = [](const char* s) { return QCoreApplication::translate("HMFileOpService", s); };
  for (HMFileOpItem& item : group.items) {
    if (const int rc = HMFileUtils::takeSource(item.sourcePath, &item.folder, reason)) return rc;
    const QFileInfo info(item.sourcePath);
    item.record = std::make_shared<HMFileOpRecordSnapshot>();
    if (item.folder) {
      item.exploreKey = HMFileOpRecordSnapshot::keyOf(item.sourcePath, true);
      if (!item.exploreKey.isValid()) continue;
      // The records of the photos below it come back with it (links are not followed).
      item.treeRecords = std::make_shared<QList<QPair<QString, HMFileOpRecordSnapshot>>>();
      QVExploreService* catalogue = QVExploreService::sharedInstance();
      QList<QVExploreKey> roots;
      if (catalogue && catalogue->getRootCatalogedFolders(&roots) == 0) item.catalogueRoot = roots.contains(item.exploreKey);
      QDirIterator files(item.sourcePath, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
      while (files.hasNext()) {
        const QString file = files.next();
        HMFileOpRecordSnapshot record;
        if (const int rc = record.take(file); rc != 0) {
          if (reason)
            *reason = text("The catalogue records of the photos in \"%1\" could not be kept, so it was left where it is.")
                          .arg(info.fileName());
          return rc;
        }
        if (record.held()) item.treeRecords->append({file.mid(item.sourcePath.size() + 1), record});
      }
      continue;
    }
    if (const int rc = item.record->take(item.sourcePath); rc != 0) {
      if (reason)
        *reason = text("The catalogue record of \"%1\" could not be kept, so it was left where it is.")
                      .arg(info.fileName());
      return rc;
    }
    item.exploreKey = item.record->key();
  }
  for (qsizetype done = 0; done < group.items.size(); ++done) {
    HMFileOpItem& item = group.items[done];
    if (const int err = HMFileUtils::trash(item.sourcePath, &item.finalPath); err != 0) {
      // The files of the group trashed so far come back: a group goes whole or not at all.
      for (qsizetype back = 0; back < done; ++back)
        if (HMFileUtils::restore(group.items[back].finalPath, group.items[back].sourcePath) != 0)
          QVLogEvent(1003, __FILE__, __LINE__);
      if (reason)
        *reason = text("\"%1\" could not be moved to the Trash: %2")
                      .arg(QDir::toNativeSeparators(item.sourcePath), QString::fromLocal8Bit(std::strerror(err)));
      return 1003;
    }
  }
  QVExploreService* service = QVExploreService::sharedInstance();
  if (service && QVExploreService::sRunning.load())
    for (const HMFileOpItem& item : group.items)
      if (item.exploreKey.isValid())
        if (const int rc = service->remove(item.exploreKey, QStringLiteral("HMFileOp")); rc != 0)
          QVLogEvent(rc, __FILE__, __LINE__);
  return 0;
}

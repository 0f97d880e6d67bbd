// A group from the Trash back beside where it lay: one free stem for the group when its place is
// taken, the folder made again when it went, the records restored once the files are back.
#include "HMFileOpRestoreRecycle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>

#include "HMFileUtils.h"
#include "QVExploreBaseItem.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"

int HMFileOpRestoreRecycle::run(HMFileOpItemGroup& group, QStringList* renamed, QString* reason) {
  auto text = [](const char* s) { return QCoreApplication::translate("HMFileOpService", s); };
  if (group.items.isEmpty()) return 0;
  QStringList wanted;
  for (const HMFileOpItem& item : group.items) wanted << item.sourcePath;
  const QString folder = QFileInfo(wanted.first()).absolutePath();
  if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
    if (reason) *reason = text("The folder \"%1\" could not be made again.").arg(QDir::toNativeSeparators(folder));
    return 1003;
  }
  // The places themselves when all are free, else the first free stem for the whole group.
  const QStringList targets =
      HMFileUtils::freeNames(wanted, folder, HMFileUtils::stemOf(QFileInfo(wanted.first()).fileName()), QString());
  if (targets.size() != wanted.size()) {
    if (reason) *reason = text("No free name was found for \"%1\".").arg(QDir::toNativeSeparators(wanted.first()));
    return 1026;
  }
  int rc = 0;
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    HMFileOpItem& item = group.items[i];
    const int err = HMFileUtils::restore(item.finalPath, targets[i]);
    if (err != 0) {
      const bool gone = err == ENOENT;
      if (reason)
        *reason = gone ? text("\"%1\" is no longer in the Trash.").arg(QFileInfo(item.sourcePath).fileName())
                       : text("\"%1\" could not be put back: %2")
                             .arg(QFileInfo(item.sourcePath).fileName(), QString::fromLocal8Bit(std::strerror(err)));
      if (rc == 0) rc = gone ? 4 : 1003;
      continue;
    }
    if (targets[i] != item.sourcePath && renamed) *renamed << targets[i];
    item.sourcePath = targets[i];
    item.finalPath.clear();
    if (item.record)
      if (const int restored = item.record->restoreAt(item.sourcePath); restored != 0)
        QVLogEvent(restored, __FILE__, __LINE__);
    // The row it came back to, which the views select.
    item.finalKey = HMFileOpRecordSnapshot::keyOf(item.sourcePath, item.folder);
    if (item.treeRecords) {
      // A catalogued root is one again, then each photo below it gets its record back.
      QVExploreService* catalogue = QVExploreService::sharedInstance();
      if (item.catalogueRoot && catalogue && QVExploreService::sRunning.load()) {
        QVExploreBaseItem* folder = nullptr;
        if (const int found = catalogue->discoverFolder(QVQtPath(item.sourcePath, true), &folder); found != 0)
          QVLogEvent(found, __FILE__, __LINE__);
        if (folder) {
          // Its own entries catalogued now; what lies deeper follows with the records below.
          if (const int scanned = catalogue->catalogFolderSync({folder->key()}, QVExploreService::kCatalogThisFolderOnly,
                                                              1, std::function<bool()>());
              scanned != 0)
            QVLogEvent(scanned, __FILE__, __LINE__);
          folder->Release();
        }
      }
      for (const auto& [inside, record] : std::as_const(*item.treeRecords))
        if (const int restored = record.restoreAt(item.sourcePath + QLatin1Char('/') + inside); restored != 0)
          QVLogEvent(restored, __FILE__, __LINE__);
    }
  }
  return rc;
}

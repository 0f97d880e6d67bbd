// Files removed for good in group order, each catalogue row after its file.
#include "HMFileOpDelete.h"

#include <QCoreApplication>
#include <QDir>

#include <cstring>

#include "HMFileUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"

// Works in two passes over the group: the first checks each source and fills in its folder flag
// and catalogue key, the second removes the files and their rows. If the second of three removals
// fails, the first file stays gone, the third is untouched and 1003 is returned.
int HMFileOpDelete::run(HMFileOpItemGroup& group, QString* reason) {
  for (HMFileOpItem& item : group.items) {
    if (const int rc = HMFileUtils::takeSource(item.sourcePath, &item.folder, reason)) return rc;
    item.exploreKey = HMFileOpRecordSnapshot::keyOf(item.sourcePath, item.folder);
  }
  QVExploreService* service = QVExploreService::sharedInstance();
  for (const HMFileOpItem& item : group.items) {
    if (const int err = HMFileUtils::removeForGood(item.sourcePath); err != 0) {
      if (reason)
        *reason = QCoreApplication::translate("HMFileOpService", "\"%1\" could not be deleted: %2")
                      .arg(QDir::toNativeSeparators(item.sourcePath), QString::fromLocal8Bit(std::strerror(err)));
      return 1003;
    }
    // The file is already gone by now, so a row that cannot be removed is logged and the answer
    // stays 0.
    if (item.exploreKey.isValid() && service && QVExploreService::sRunning.load())
      if (const int rc = service->remove(item.exploreKey, QStringLiteral("HMFileOp")); rc != 0)
        QVLogEvent(rc, __FILE__, __LINE__);
  }
  return 0;
}

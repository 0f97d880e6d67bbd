// Copies made whole under one free stem, their stamps kept for the undo, which trashes them only
// while they are as they were made.
#include "HMFileOpDuplicate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstring>

#include "HMFileOp.h"
#include "HMFileUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"

namespace {

}  // namespace

// Checks every source, picks all the names, copies the files and only then touches the catalogue,
// so a refused kind or a missing name returns before anything is written. Catalogue failures never
// fail the run: the copies stand without their records.
int HMFileOpDuplicate::run(HMFileOpItemGroup& group, QString* reason) {
  // The first item gives the folder and the stem below, so an empty group has to leave here.
  if (group.items.isEmpty()) return 0;
  QStringList sources;
  for (HMFileOpItem& item : group.items) {
    if (const int rc = HMFileUtils::takeSource(item.sourcePath, &item.folder, reason)) return rc;
    sources << item.sourcePath;
  }
  const QString folder = QFileInfo(sources.first()).absolutePath();
  const QStringList targets = HMFileUtils::freeNames(
      sources, folder, HMFileUtils::stemOf(QFileInfo(sources.first()).fileName()), HMFileOp::text("copy"));
  // A list of another length means no stem was free for the whole group; past this check
  // targets[i] pairs with items[i].
  if (targets.size() != sources.size()) {
    if (reason) *reason = HMFileOp::text("No free name was found for a copy of \"%1\".").arg(QFileInfo(sources.first()).fileName());
    return 1026;
  }
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    HMFileOpItem& item = group.items[i];
    // If the third copy fails (i is 2), copies 0 and 1 are removed again.
    if (const int err = HMFileUtils::copyNoReplace(item.sourcePath, targets[i]); err != 0) {
      // Only the copies this run made go (they are as it made them).
      for (qsizetype made = 0; made < i; ++made) HMFileUtils::removeForGood(group.items[made].finalPath);
      if (reason)
        *reason = HMFileOp::text("\"%1\" could not be copied: %2")
                      .arg(QDir::toNativeSeparators(item.sourcePath), QString::fromLocal8Bit(std::strerror(err)));
      return 1003;
    }
    item.finalPath = targets[i];
    // undo compares the copy against this size and time to tell whether it was changed since.
    HMFileUtils::stamp(item.finalPath, &item.finalSize, &item.finalModifiedNs);
  }
  // The photo's copies catalogued with the originals' records (rating, label, keywords, edits).
  for (HMFileOpItem& item : group.items) {
    if (item.folder) continue;
    HMFileOpRecordSnapshot original;
    // An item without a held record, as a companion that is no catalogued photo, gets neither a
    // row nor a finalKey here.
    if (original.take(item.sourcePath) != 0 || !original.held()) continue;
    if (const int rc = original.restoreAt(item.finalPath); rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
    item.finalKey = HMFileOpRecordSnapshot::keyOf(item.finalPath);
  }
  return 0;
}

int HMFileOpDuplicate::undo(HMFileOpItemGroup& group, QString* reason) {
  // Every copy is checked before the first is trashed, so one changed or missing copy keeps the
  // whole group in place.
  for (const HMFileOpItem& item : group.items) {
    qint64 size = -1, modified = -1;
    if (!HMFileUtils::stamp(item.finalPath, &size, &modified)) {
      if (reason) *reason = HMFileOp::text("\"%1\" no longer exists.").arg(QDir::toNativeSeparators(item.finalPath));
      return 4;
    }
    // A folder only has to exist; its size and time are not compared.
    if (item.folder) continue;
    if (size != item.finalSize || modified != item.finalModifiedNs) {
      if (reason)
        *reason = HMFileOp::text("\"%1\" was changed after it was made, so it was kept.")
                      .arg(QDir::toNativeSeparators(item.finalPath));
      return 516;
    }
  }
  QVExploreService* service = QVExploreService::sharedInstance();
  for (HMFileOpItem& item : group.items) {
    // Looked up by path while the copy still lies there, not taken from finalKey, which run leaves
    // unset for folders and for copies without a record.
    const QVExploreKey key = HMFileOpRecordSnapshot::keyOf(item.finalPath, item.folder);
    QString trashed;
    if (const int err = HMFileUtils::trash(item.finalPath, &trashed); err != 0) {
      if (reason)
        *reason = HMFileOp::text("\"%1\" could not be moved to the Trash: %2")
                      .arg(QDir::toNativeSeparators(item.finalPath), QString::fromLocal8Bit(std::strerror(err)));
      return 1003;
    }
    if (key.isValid() && service && QVExploreService::sRunning.load())
      if (const int rc = service->remove(key, QStringLiteral("HMFileOp")); rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
  }
  return 0;
}

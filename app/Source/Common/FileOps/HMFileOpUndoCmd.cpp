// Undo and redo of the photo operations: each group by the operation that did it, the step's
// message kept up to date with where the files lie after each turn.
#include "HMFileOpUndoCmd.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "HMFileOpDuplicate.h"
#include "HMFileOpRecycle.h"
#include "HMFileOpRename.h"
#include "HMFileOpRestoreRecycle.h"
#include "HMFileOpZelkTools.h"
#include "HMFileUtils.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVQtPath.h"

namespace {

// A moved or copied group taken back to where it came from (back) or again to where it went: one
// free stem for the group in that folder, the places themselves when free. A move renames, the
// catalogue following; a copy copies again (its stamps kept). The paths of the group follow.
int UndoCmdTransfer(HMFileOpItemGroup& group, bool back, bool copy, QStringList* renamed, QString* reason) {
  if (group.items.isEmpty()) return 0;
  QStringList wanted;
  for (const HMFileOpItem& item : group.items) wanted << (back ? item.sourcePath : item.finalPath);
  const QString folder = QFileInfo(wanted.first()).absolutePath();
  const QStringList targets =
      HMFileUtils::freeNames(wanted, folder, HMFileUtils::stemOf(QFileInfo(wanted.first()).fileName()), QString());
  if (targets.size() != wanted.size() || !QFileInfo(folder).isDir()) {
    if (reason)
      *reason = QCoreApplication::translate("HMFileOpService", "The folder \"%1\" no longer exists.")
                    .arg(QDir::toNativeSeparators(folder));
    return 1016;
  }
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    HMFileOpItem& item = group.items[i];
    const QString from = back ? item.finalPath : item.sourcePath;
    const QVExploreKey key = copy ? QVExploreKey() : HMFileOpRecordSnapshot::keyOf(from, item.folder);
    const int err = copy ? HMFileUtils::copyNoReplace(from, targets[i]) : HMFileUtils::moveNoReplace(from, targets[i]);
    if (err != 0) {
      if (reason)
        *reason = QCoreApplication::translate("HMFileOpService", "\"%1\" could not be moved: %2")
                      .arg(QDir::toNativeSeparators(from), QString::fromLocal8Bit(std::strerror(err)));
      return err == ENOENT ? 4 : 1003;
    }
    if (key.isValid() && catalogue) {
      const int rc = catalogue->updatePath(key, QVQtPath(targets[i], item.folder), QStringLiteral("HMFileOp"));
      if (rc != 0 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
    }
    if (targets[i] != wanted[i] && renamed) *renamed << targets[i];
    (back ? item.sourcePath : item.finalPath) = targets[i];
    if (copy) HMFileUtils::stamp(item.finalPath, &item.finalSize, &item.finalModifiedNs);
  }
  return 0;
}

// Each group in turn, stopping at the first that fails: its code (0 when all went).
template <class Step>
int UndoCmdEachGroup(QList<HMFileOpItemGroup>& groups, Step step) {
  for (HMFileOpItemGroup& group : groups)
    if (const int rc = step(group); rc != 0) return rc;
  return 0;
}

// A rename turned round: each item to the name it came from (an undo, or a redo of the undo); a
// failure leaves the message as it was.
int UndoCmdRenameBack(QList<HMFileOpItemGroup>& groups, QString* reason) {
  HMFileOpRename::flip(groups);
  const int rc = HMFileOpRename::run(groups, reason);
  if (rc != 0) HMFileOpRename::flip(groups);
  return rc;
}

// What a group replaced at its destination comes back from the Trash once the group has left its
// place (beside whatever took the place since).
int UndoCmdPutBackReplaced(HMFileOpItemGroup& group, QStringList* notes, QString* reason) {
  return group.replaced ? HMFileOpRestoreRecycle::run(*group.replaced, notes, reason) : 0;
}

// A new folder taken back: removed when empty (its catalogue row with it), else into the Trash with
// what it holds (its path there kept for the redo).
int UndoCmdUnmakeFolder(HMFileOpItemGroup& group, QString* reason) {
  for (HMFileOpItem& item : group.items) {
    const QString path = item.finalPath.isEmpty() ? item.sourcePath : item.finalPath;
    if (QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
      const QVExploreKey key = HMFileOpRecordSnapshot::keyOf(path, true);
      if (!QDir().rmdir(path)) {
        if (reason)
          *reason = QCoreApplication::translate("HMFileOpService", "\"%1\" could not be removed.").arg(QDir::toNativeSeparators(path));
        return 1003;
      }
      QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
      if (catalogue && key.isValid())
        if (const int rc = catalogue->remove(key, QStringLiteral("HMFileOp")); rc != 0) QVLogEvent(rc, __FILE__, __LINE__);
      item.sourcePath.clear();
      continue;
    }
    HMFileOpItemGroup trashed;
    HMFileOpItem folder;
    folder.sourcePath = path;
    trashed.items.append(folder);
    if (const int rc = HMFileOpRecycle::run(trashed, reason); rc != 0) return rc;
    item.sourcePath = trashed.items.first().finalPath;
    item.record = trashed.items.first().record;
    item.treeRecords = trashed.items.first().treeRecords;
  }
  return 0;
}

// A new folder made again: put back from the Trash when its undo put it there, else made empty.
int UndoCmdRemakeFolder(HMFileOpItemGroup& group, QString* reason) {
  for (HMFileOpItem& item : group.items) {
    if (!item.sourcePath.isEmpty()) {
      HMFileOpItemGroup back;
      HMFileOpItem folder = item;
      folder.finalPath = item.sourcePath;
      folder.sourcePath = item.finalPath;
      back.items.append(folder);
      if (const int rc = HMFileOpRestoreRecycle::run(back, nullptr, reason); rc != 0) return rc;
      item.sourcePath.clear();
      continue;
    }
    if (::mkdir(QFile::encodeName(item.finalPath).constData(), 0777) != 0) {
      if (reason)
        *reason = QCoreApplication::translate("HMFileOpService", "The folder could not be made: %1")
                      .arg(QString::fromLocal8Bit(std::strerror(errno)));
      return errno == EEXIST ? 1026 : 1003;
    }
  }
  return 0;
}

}  // namespace

int HMFileOpUndoCmd::fileCount() const {
  int count = 0;
  for (const HMFileOpItemGroup& group : fMsg.groups) count += int(group.items.size());
  return count;
}

int HMFileOpUndoCmd::undo(QString* reason, QStringList* notes) {
  int rc = 0;
  switch (fMsg.command) {
    case 3:
      for (HMFileOpItemGroup& group : fMsg.groups)
        if (const int err = HMFileOpRestoreRecycle::run(group, notes, reason); err != 0 && rc == 0) rc = err;
      return rc;
    case 1:
    case 8:
      return UndoCmdEachGroup(fMsg.groups, [&](HMFileOpItemGroup& group) {
        const int err = HMFileOpDuplicate::undo(group, reason);
        return err != 0 ? err : UndoCmdPutBackReplaced(group, notes, reason);
      });
    case 7:
      return UndoCmdRenameBack(fMsg.groups, reason);
    case 6:
      return UndoCmdEachGroup(fMsg.groups, [&](HMFileOpItemGroup& group) { return UndoCmdUnmakeFolder(group, reason); });
    case 2:
      HMFileOpZelkTools::takeAlong(fMsg.groups, true);
      return UndoCmdEachGroup(fMsg.groups, [&](HMFileOpItemGroup& group) {
        const int err = UndoCmdTransfer(group, true, false, notes, reason);
        return err != 0 ? err : UndoCmdPutBackReplaced(group, notes, reason);
      });
    default:
      return 1007;
  }
}

int HMFileOpUndoCmd::redo(QString* reason, QStringList* notes) {
  (void)notes;  // a redo goes where the operation went, under a free name when it is taken
  switch (fMsg.command) {
    case 3:
      return UndoCmdEachGroup(fMsg.groups,
                              [&](HMFileOpItemGroup& group) { return HMFileOpRecycle::run(group, reason); });
    case 8:
      return UndoCmdEachGroup(fMsg.groups,
                              [&](HMFileOpItemGroup& group) { return HMFileOpDuplicate::run(group, reason); });
    case 7:
      return UndoCmdRenameBack(fMsg.groups, reason);
    case 6:
      return UndoCmdEachGroup(fMsg.groups, [&](HMFileOpItemGroup& group) { return UndoCmdRemakeFolder(group, reason); });
    case 1:
    case 2:
      return UndoCmdEachGroup(fMsg.groups, [&](HMFileOpItemGroup& group) {
        // What the group replaced goes to the Trash again first.
        if (group.replaced)
          if (const int err = HMFileOpRecycle::run(*group.replaced, reason); err != 0) return err;
        return UndoCmdTransfer(group, false, fMsg.command == 1, nullptr, reason);
      });
    default:
      return 1007;
  }
}

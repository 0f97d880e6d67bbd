// A group's copies made one by one through the core's copy that never replaces; a failure removes
// the copies the group made.
#include "HMFileOpCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include "HMFileOp.h"
#include "HMFileUtils.h"
#include "QVLog.h"

namespace {

// One item copied into the folder into, under its own name or newName.
int CopyItem(const QString& from, const QString& into, const QString& newName, QString* reason) {
  QString to;
  if (const int refused = HMFileOp::transferable(from, into, newName, true, &to, reason); refused != 0) return refused;
  if (to == from) return 0;
  const int err = HMFileUtils::copyNoReplace(from, to);
  if (err == EEXIST || err == ENOTEMPTY)
    return HMFileOp::fail(1026, HMFileOp::text("An item named \"%1\" already exists.").arg(QFileInfo(from).fileName()), reason,
                    __FILE__, __LINE__);
  if (err != 0)
    return HMFileOp::fail(1003,
                    HMFileOp::text("\"%1\" could not be copied: %2")
                        .arg(QDir::toNativeSeparators(from), QString::fromLocal8Bit(std::strerror(err))),
                    reason, __FILE__, __LINE__);
  return 0;
}

}  // namespace

int HMFileOpCopy::run(HMFileOpItemGroup& group, const QString& into, QString* reason) {
  if (group.collision == 2) return replace(group, reason);
  const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(into));
  QStringList names;
  if (group.collision == 1)
    if (const int rc = HMFileOp::keepBoth(group, folder, &names, reason); rc != 0) return rc;
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    HMFileOpItem& item = group.items[i];
    if (const int failed = CopyItem(QDir::cleanPath(item.sourcePath), folder, names.value(i), reason); failed != 0) {
      for (qsizetype back = i - 1; back >= 0; --back) {
        const HMFileOpItem& went = group.items[back];
        if (went.finalPath == went.sourcePath) continue;
        if (HMFileUtils::removeForGood(went.finalPath) != 0) QVLogEvent(1003, __FILE__, __LINE__);
      }
      return failed;
    }
    HMFileUtils::stamp(item.finalPath, &item.finalSize, &item.finalModifiedNs);
  }
  return 0;
}

// Each file first copied whole beside its place under a hidden name, then put in place of what
// lies there; a failure before what lay there is gone removes the copies.
int HMFileOpCopy::replace(HMFileOpItemGroup& group, QString* reason) {
  QStringList waiting;
  auto takeBack = [&]() {
    for (const QString& copy : std::as_const(waiting))
      if (HMFileUtils::removeForGood(copy) != 0) QVLogEvent(1003, __FILE__, __LINE__);
  };
  for (const HMFileOpItem& item : std::as_const(group.items)) {
    const QString beside = HMFileOp::arrivingPath(item.finalPath);
    if (const int err = HMFileUtils::copyNoReplace(item.sourcePath, beside); err != 0) {
      takeBack();
      return HMFileOp::fail(1003,
                      HMFileOp::text("\"%1\" could not be copied: %2")
                          .arg(QDir::toNativeSeparators(item.sourcePath), QString::fromLocal8Bit(std::strerror(err))),
                      reason, __FILE__, __LINE__);
    }
    waiting << beside;
  }
  bool placing = false;
  const int rc = HMFileOp::replaceWithArrivals(
      group, waiting, [](HMFileOpItem& item) { HMFileUtils::stamp(item.finalPath, &item.finalSize, &item.finalModifiedNs); },
      &placing, reason);
  if (rc != 0 && !placing) takeBack();
  return rc;
}

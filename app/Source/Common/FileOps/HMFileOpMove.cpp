// A group's files moved one by one through the core's move; a failure moves back what the group
// had moved. The catalogue's rows follow once the operation is over (HMFileOp::catalogueFollowsAll).
#include "HMFileOpMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>

#include <cerrno>
#include <cstring>

#include "HMFileOp.h"
#include "HMFileUtils.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVQtCF.h"
#include "QVQtPath.h"
#include "QVQtPathUtils.h"

namespace {

// One item moved into the folder into, under its own name or newName.
int MoveItem(const QString& from, const QString& into, const QString& newName, QString* reason) {
  QString to;
  if (const int refused = HMFileOp::transferable(from, into, newName, false, &to, reason); refused != 0) return refused;
  if (to == from) return 0;
  const int err = HMFileOpMove::moveFile(from, to);
  if (err == EEXIST || err == ENOTEMPTY)
    return HMFileOp::fail(1026, HMFileOp::text("An item named \"%1\" already exists.").arg(QFileInfo(from).fileName()), reason,
                    __FILE__, __LINE__);
  if (err != 0)
    return HMFileOp::fail(1003,
                    HMFileOp::text("\"%1\" could not be moved: %2")
                        .arg(QDir::toNativeSeparators(from), QString::fromLocal8Bit(std::strerror(err))),
                    reason, __FILE__, __LINE__);
  return 0;
}

}  // namespace

int HMFileOpMove::moveFile(const QString& from, const QString& to) {
  QVQtCF::Ref<CFURLRef> source(QVQtPathUtils::createURL(QVQtPath(from)));
  QVQtCF::Ref<CFURLRef> target(QVQtPathUtils::createURL(QVQtPath(to)));
  return source.get() && target.get() ? QVFileMgrMoveFile(source.get(), target.get()) : ENOENT;
}

int HMFileOpMove::run(HMFileOpItemGroup& group, const QString& into, QString* reason) {
  if (group.collision == 2) return replace(group, reason);
  const QString folder = QDir::cleanPath(QDir::fromNativeSeparators(into));
  QStringList names;
  if (group.collision == 1)
    if (const int rc = HMFileOp::keepBoth(group, folder, &names, reason); rc != 0) return rc;
  for (qsizetype i = 0; i < group.items.size(); ++i) {
    if (const int failed = MoveItem(QDir::cleanPath(group.items[i].sourcePath), folder, names.value(i), reason);
        failed != 0) {
      for (qsizetype back = i - 1; back >= 0; --back) {
        const HMFileOpItem& went = group.items[back];
        if (went.finalPath == went.sourcePath) continue;
        if (HMFileUtils::moveNoReplace(went.finalPath, went.sourcePath) != 0) QVLogEvent(1003, __FILE__, __LINE__);
      }
      return failed;
    }
  }
  return 0;
}

// Each file first moved beside its place under a hidden name, then put in place of what lies
// there; a failure before what lay there is gone moves the files back.
int HMFileOpMove::replace(HMFileOpItemGroup& group, QString* reason) {
  QStringList waiting;
  auto takeBack = [&]() {
    for (qsizetype i = 0; i < waiting.size(); ++i)
      if (HMFileUtils::moveNoReplace(waiting[i], group.items[i].sourcePath) != 0) QVLogEvent(1003, __FILE__, __LINE__);
  };
  for (const HMFileOpItem& item : std::as_const(group.items)) {
    const QString beside = HMFileOp::arrivingPath(item.finalPath);
    if (const int err = HMFileUtils::moveNoReplace(item.sourcePath, beside); err != 0) {
      takeBack();
      return HMFileOp::fail(1003,
                      HMFileOp::text("\"%1\" could not be moved: %2")
                          .arg(QDir::toNativeSeparators(item.sourcePath), QString::fromLocal8Bit(std::strerror(err))),
                      reason, __FILE__, __LINE__);
    }
    waiting << beside;
  }
  bool placing = false;
  const int rc = HMFileOp::replaceWithArrivals(group, waiting, [](HMFileOpItem&) {}, &placing, reason);
  if (rc != 0 && !placing) takeBack();
  return rc;
}

// The two-phase rename: checked whole first, each file to a hidden free name beside it, then each
// to its new name with a rename that never replaces; the catalogue told last.
#include "HMFileOpRename.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <unistd.h>

#include <cstring>

#include "HMFileOp.h"
#include "HMFileUtils.h"
#include "HMFileOpService.h"
#include "HMFileOpZelkTools.h"
#include "QVExploreService.h"
#include "QVExploreSession.h"
#include "QVLog.h"
#include "QVQtPath.h"

namespace {

struct RenameStep {
  HMFileOpItem* item;
  QString hidden;
  int at = 0;  // 0 at its source, 1 at its hidden name, 2 at its new name
};

void RenameBack(QList<RenameStep>& steps) {
  for (qsizetype i = steps.size() - 1; i >= 0; --i) {
    RenameStep& step = steps[i];
    const QString from = step.at == 2 ? step.item->finalPath : step.hidden;
    if (step.at == 0) continue;
    if (HMFileUtils::moveNoReplace(from, step.item->sourcePath) != 0) QVLogEvent(1003, __FILE__, __LINE__);
  }
}

}  // namespace

void HMFileOpRename::flip(QList<HMFileOpItemGroup>& groups) {
  for (HMFileOpItemGroup& group : groups)
    for (HMFileOpItem& item : group.items) {
      std::swap(item.sourcePath, item.finalPath);
      std::swap(item.exploreKey, item.finalKey);
    }
}

int HMFileOpRename::run(QList<HMFileOpItemGroup>& groups, QString* reason) {
  HMFileOpZelkTools::takeAlong(groups, false);
  QSet<QString> sources, targets;
  for (const HMFileOpItemGroup& group : groups)
    for (const HMFileOpItem& item : group.items) sources.insert(item.sourcePath);
  QVExploreService* catalogue = QVExploreService::sRunning.load() ? QVExploreService::sharedInstance() : nullptr;
  QList<RenameStep> steps;
  for (HMFileOpItemGroup& group : groups)
    for (HMFileOpItem& item : group.items) {
      auto refuse = [&](int rc, const QString& why) {
        if (reason) *reason = why;
        return rc;
      };
      const QString name = QFileInfo(item.finalPath).fileName();
      if (const QString problem = HMFileOpService::nameProblem(name); !problem.isEmpty()) return refuse(1006, problem);
      if (QFileInfo(item.finalPath).absolutePath() != QFileInfo(item.sourcePath).absolutePath())
        return refuse(1006, HMFileOp::text("A name cannot contain \"/\"."));
      if (const QString problem = HMFileUtils::kindProblem(item.sourcePath); !problem.isEmpty())
        return refuse(1006, problem);
      if (targets.contains(item.finalPath))
        return refuse(1026, HMFileOp::text("Two items cannot both be named \"%1\".").arg(name));
      targets.insert(item.finalPath);
      if (item.finalPath == item.sourcePath) continue;
      // A name taken by a file that is not one of those renamed here, or by another catalogue row.
      if ((HMFileUtils::taken(item.finalPath) && !sources.contains(item.finalPath)) ||
          (!sources.contains(item.finalPath) && HMFileOpRecordSnapshot::keyOf(item.finalPath).isValid()))
        return refuse(1026, HMFileOp::text("An item named \"%1\" already exists.").arg(name));
      const QFileInfo info(item.sourcePath);
      item.folder = info.isDir() && !info.isSymLink();
      item.exploreKey = HMFileOpRecordSnapshot::keyOf(item.sourcePath, item.folder);
      steps.append({&item, QString(), 0});
    }
  // Phase one: hidden free names beside each file.
  int serial = 0;
  for (RenameStep& step : steps) {
    const QString folder = QFileInfo(step.item->sourcePath).absolutePath();
    do {
      step.hidden = QStringLiteral("%1/.zelk-rename-%2-%3").arg(folder).arg(::getpid()).arg(++serial);
    } while (HMFileUtils::taken(step.hidden));
    if (const int err = HMFileUtils::moveNoReplace(step.item->sourcePath, step.hidden); err != 0) {
      RenameBack(steps);
      if (reason)
        *reason = HMFileOp::text("\"%1\" could not be renamed: %2")
                      .arg(QFileInfo(step.item->sourcePath).fileName(), QString::fromLocal8Bit(std::strerror(err)));
      return 1003;
    }
    step.at = 1;
  }
  // Phase two: each to its new name.
  for (RenameStep& step : steps) {
    if (const int err = HMFileUtils::moveNoReplace(step.hidden, step.item->finalPath); err != 0) {
      RenameBack(steps);
      if (reason)
        *reason = HMFileOp::text("\"%1\" could not be renamed: %2")
                      .arg(QFileInfo(step.item->sourcePath).fileName(), QString::fromLocal8Bit(std::strerror(err)));
      return err == EEXIST ? 1026 : 1003;
    }
    step.at = 2;
  }
  // The catalogue's rows follow in one transaction: a commit a file would make thousands of
  // renames wait on the disk far longer than the renames themselves.
  QVRef<QVExploreSession> session(catalogue && steps.size() > 1 ? catalogue->makeSession(true) : nullptr);
  for (RenameStep& step : steps) {
    HMFileOpItem& item = *step.item;
    if (catalogue && item.exploreKey.isValid()) {
      const int rc = catalogue->updatePath(item.exploreKey, QVQtPath(item.finalPath, item.folder), session.get(),
                                           QStringLiteral("HMFileOp"));
      if (rc != 0 && rc != 1016) QVLogEvent(rc, __FILE__, __LINE__);
    }
    item.finalKey = item.exploreKey;
  }
  if (session && session->commit() != 0) {
    // Nothing of the transaction stands: the rows follow one by one, as the files already did.
    QVLogEvent(1003, __FILE__, __LINE__);
    for (RenameStep& step : steps)
      if (step.item->exploreKey.isValid())
        catalogue->updatePath(step.item->exploreKey, QVQtPath(step.item->finalPath, step.item->folder),
                              QStringLiteral("HMFileOp"));
  }
  return 0;
}

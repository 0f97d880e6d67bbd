// The keyword commands' runs on their own thread, their undo through the kept lists, and what
// each of them writes.
#include "BRKeywordCmd.h"

#include <QCoreApplication>

#include <memory>

#include "BRKeywordsPane.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "QVExploreHierarchicalKeywordsModel.h"
#include "QVExploreMetadataModel.h"
#include "QVLog.h"

namespace {

using Model = QVExploreHierarchicalKeywordsModel;

// Runs keyword changes as undoable commands. A forward run notes the keyword list, lets the
// subclass's work() write through the service and gathers the earlier lists of the photos touched;
// an undo writes those lists back and drops the keywords that have appeared since. Both go through
// run(), which hands the writing to a threaded progress command and afterwards refreshes the pane,
// if there is one. Subclasses supply work(), and their own showInPane() where the default refresh
// is not enough.
QStringList KeywordCmdList(QVExploreService* service) {
  QStringList keywords;
  if (QVExploreHierarchicalKeywordsModel* model = service->metadataModel()->getHierarchicalKeywordsModelCopy()) {
    keywords = model->keywords();
    model->Release();
  }
  return keywords;
}

QString KeywordCmdStrip(const QString& keyword) { return Model::condenseHierarchicalKeyword(keyword); }

}  // namespace

// Takes a reference to the service, held until the destructor so that later undos and redos can
// use it.
BRKeywordCmd::BRKeywordCmd(BRKeywordsPane* pane, QWidget* window, const QString& name)
    : fPane(pane), fWindow(window), fName(name), fService(QVExploreService::sharedInstanceAddRef()) {}

BRKeywordCmd::~BRKeywordCmd() {
  if (fService) fService->Release();
}

// Runs the command before it goes on the undo stack, so the caller can see the result code first.
// QUndoStack::push() calls redo() at once, and the flag makes that one call do nothing.
int BRKeywordCmd::runFirst() {
  fResult = run(false);
  fSkipRedo = true;
  return fResult;
}

void BRKeywordCmd::redo() {
  if (fSkipRedo) {
    fSkipRedo = false;
    return;
  }
  fResult = run(false);
}

void BRKeywordCmd::undo() {
  fSkipRedo = false;  // whatever ran the first time, the next redo runs again
  fResult = run(true);
}

// The first list kept for a photo wins. When a move of two keywords touches the same photo twice,
// the second call's list already contains the first move; storing it would make undo stop halfway.
void BRKeywordCmd::keep(const QVExploreService::KeywordLists& before) {
  for (auto it = before.constBegin(); it != before.constEnd(); ++it)
    if (!fBefore.contains(it.key())) fBefore.insert(it.key(), it.value());
}

int BRKeywordCmd::run(bool undo) {
  if (!fService) return 1063;
  QElapsedTimer clock;
  clock.start();
  HMThreadedProgressCmd thread;
  const QString title = undo ? QCoreApplication::translate("BRKeywordCmd", "Undoing Keyword Change") : text();
  const int rc = thread.execute(
      title, true,
      [this, undo](__QVProgress* progress) {
        if (undo) {
          QStringList drop;
          // Whatever is listed now but was not before the run: with A and B before and A and C
          // now, C is dropped.
          for (const QString& keyword : KeywordCmdList(fService))
            if (!fListBefore.contains(keyword)) drop.append(keyword);
          return fService->restoreKeywords(fBefore, fListBefore, drop, QString::fromLatin1("BRKeywordCmdUndo"));
        }
        // A redo starts afresh: keep() does not overwrite, so entries left from the earlier run
        // would hide the current lists.
        fBefore.clear();
        fListBefore = KeywordCmdList(fService);
        const int result = work(fService, progress);
        fListAfter = KeywordCmdList(fService);
        // Compared after work() whatever its result, since a run that failed partway may have
        // changed the list.
        fListChanged = fListAfter != fListBefore;
        return result;
      },
      fWindow);
  // A cancelled run (1007) is not logged as a failure.
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("keywords: command %1%2 %3 photos %4 ms")
                                             .arg(fName, undo ? QStringLiteral("-undo") : QString())
                                             .arg(fBefore.size())
                                             .arg(clock.elapsed()));
  // Refreshed after a failure too, because part of the work may have been written.
  if (fPane) showInPane(undo);
  return rc;
}

void BRKeywordCmd::showInPane(bool) {
  fPane->reloadKeywords(QString());
  fPane->onStatsRefresh();
}

// ---- rename ----

BREditKeywordCmd::BREditKeywordCmd(BRKeywordsPane* pane, QWidget* window, const QString& oldKeyword,
                                   const QString& newKeyword)
    : BRKeywordCmd(pane, window, QStringLiteral("rename")),
      fOld(KeywordCmdStrip(oldKeyword)),
      fNew(KeywordCmdStrip(newKeyword)) {
  setText(QCoreApplication::translate("BRKeywordCmd", "Edit Keyword"));
}

int BREditKeywordCmd::work(QVExploreService* service, __QVProgress*) {
  QVExploreService::KeywordLists before;
  const int rc = service->renameKeyword(fOld, fNew, QStringLiteral("BREditKeywordCmd"), &before);
  keep(before);
  return rc;
}

// Passes the name in force after the run: the old one after an undo, otherwise the new one.
void BREditKeywordCmd::showInPane(bool undone) {
  fPane->reloadKeywords(undone ? fOld : fNew);
  fPane->onStatsRefresh();
}

// ---- delete ----

BRDeleteAllInstancesOfKeywordCmd::BRDeleteAllInstancesOfKeywordCmd(BRKeywordsPane* pane, QWidget* window,
                                                                   const QStringList& keywords)
    : BRKeywordCmd(pane, window, QStringLiteral("delete")), fKeywords(keywords) {
  setText(QCoreApplication::translate("BRKeywordCmd", "Deleting Keyword"));
}

int BRDeleteAllInstancesOfKeywordCmd::work(QVExploreService* service, __QVProgress*) {
  QVExploreService::KeywordLists before;
  const int rc = service->deleteKeywords(fKeywords, QStringLiteral("BRDeleteAllInstancesOfKeywordCmd"), &before);
  // Kept before the code is returned, so lists reported by a failed call remain available to undo.
  keep(before);
  return rc;
}

// ---- move ----

BRUndoCmdMoveKeyword::BRUndoCmdMoveKeyword(BRKeywordsPane* pane, QWidget* window, const QString& target,
                                           const QStringList& keywords)
    : BRKeywordCmd(pane, window, QStringLiteral("move")), fTarget(KeywordCmdStrip(target)) {
  for (const QString& keyword : keywords) fKeywords.append(KeywordCmdStrip(keyword));
  setText(QCoreApplication::translate("BRKeywordCmd", "Move Keyword"));
}

// Keeps the topmost keywords only, without duplicates or empty ones: A, A|B, C, C gives A, C. The
// bar added to the prefix stops "Ab" from counting as a child of "A".
QStringList BRUndoCmdMoveKeyword::roots(const QStringList& keywords) {
  QStringList out;
  for (const QString& keyword : keywords) {
    const QString path = KeywordCmdStrip(keyword);
    bool below = false;
    for (const QString& other : keywords)
      if (path.startsWith(KeywordCmdStrip(other) + QLatin1Char('|'))) below = true;
    if (!below && !path.isEmpty() && !out.contains(path)) out.append(path);
  }
  return out;
}

int BRUndoCmdMoveKeyword::work(QVExploreService* service, __QVProgress*) {
  // Cleared because a redo fills it again for showInPane().
  fMoved.clear();
  for (const QString& root : roots(fKeywords)) {
    QVExploreService::KeywordLists before;
    const int rc = service->moveKeyword(root, fTarget, QStringLiteral("BRUndoCmdMoveKeyword"), &before);
    // Stops at the first failure; the lists of the roots already moved have been kept.
    if (rc != 0) return rc;
    keep(before);
    const QString leaf = root.mid(root.lastIndexOf(QLatin1Char('|')) + 1);
    // Where the root now lies: A|B moved to C becomes C|B, and with an empty target it becomes the
    // top-level B.
    fMoved.append(fTarget.isEmpty() ? leaf : fTarget + QLatin1Char('|') + leaf);
  }
  return 0;
}

void BRUndoCmdMoveKeyword::showInPane(bool undone) {
  fPane->reloadKeywords(QString());
  // Selects the old places after an undo and otherwise the roots that did move, once the pane has
  // been reloaded.
  fPane->setSelection(undone ? roots(fKeywords) : fMoved);
  fPane->onStatsRefresh();
}

// ---- import ----

BRUndoCmdImportKeywords::BRUndoCmdImportKeywords(BRKeywordsPane* pane, QWidget* window, const QStringList& keywords)
    : BRKeywordCmd(pane, window, QStringLiteral("import")), fKeywords(keywords) {
  setText(QCoreApplication::translate("BRKeywordCmd", "Import Keywords"));
}

int BRUndoCmdImportKeywords::work(QVExploreService* service, __QVProgress*) {
  QVExploreHierarchicalKeywordsModel* model = service->metadataModel()->getHierarchicalKeywordsModelCopy();
  if (!model) return 1063;
  QList<QPair<QString, QString>> renames;
  int rc = 0;
  for (const QString& keyword : std::as_const(fKeywords)) {
    const QString path = KeywordCmdStrip(keyword);
    // An invalid entry is passed over without an error, so one bad line does not stop the import.
    if (!Model::isValidKeyword(path)) continue;
    QString held;
    // The catalogue holds it in another form: that form becomes the list's.
    if (model->normalizeKeywordToMKL(path, &held) && held != path && model->contains(held)) {
      // Set aside until the model has been released; the renames run in the second loop.
      renames.append({held, path});
      continue;
    }
    // A failed add ends the loop, and the code it leaves in rc also holds back all the renames.
    if ((rc = service->addKeyword(path, false)) != 0) break;
  }
  model->Release();
  for (const auto& [held, wanted] : std::as_const(renames)) {
    if (rc != 0) break;
    QVExploreService::KeywordLists before;
    rc = service->renameKeyword(held, wanted, QStringLiteral("BRUndoCmdImportKeywords"), &before);
    keep(before);
  }
  return rc;
}

// The undoable removal of a catalogued folder: redo takes the catalogued mark off the folder (its
// files stay on disk), undo makes it catalogued again with its former preview size and selects it.
#pragma once

#include <QThread>
#include <QUndoCommand>

#include <condition_variable>
#include <mutex>

#include "QVExploreFolder.h"
#include "QVQtPath.h"

class IBRController;
class BRSourcesPaneCtrlr;

// Each execution runs on a thread of its own under a modal progress window. The worker does the
// catalogue work; every call of the sources model, which lives on the main thread, is queued
// there and waited for. A failed execution makes the command obsolete (its stack drops it) and
// clears the browse undo stack once the command has returned, never from inside it.
class BRUndoCmdRemoveCatalogFolder : public QThread, public QUndoCommand {
  Q_OBJECT

 public:
  BRUndoCmdRemoveCatalogFolder(IBRController* controller, BRSourcesPaneCtrlr* pane, const QVQtPath& path);
  ~BRUndoCmdRemoveCatalogFolder() override;

  void redo() override;
  void undo() override;

  // The last execution's code: 0, the removal's code, or -1 when making it catalogued failed.
  int result() const {
    std::lock_guard<std::mutex> hold(mStepLock);
    return mResult;
  }
  // Learnt at the first redo (on the main thread, as every step that touches it); 0 until then.
  EQVExploreCatalogPreviewPolicy previewPolicy() const { return mPreviewPolicy; }
  const QVQtPath& path() const { return mPath; }

 protected:
  void run() override;

 private:
  enum Step { kReadPolicy = 1, kRemove = 2, kAdd = 3 };
  int execute();
  // Worker side: runs step on the main thread and waits for its code.
  int onMainThread(Step step);
  Q_INVOKABLE void runStep(int step);

  IBRController* mController;
  BRSourcesPaneCtrlr* mPane;
  QVQtPath mPath;
  bool mIsRedo = true;
  EQVExploreCatalogPreviewPolicy mPreviewPolicy = kQVExploreCatalogPreviewPolicyNone;

  mutable std::mutex mStepLock;
  std::condition_variable mStepDone;
  bool mStepFinished = false;  // guarded by mStepLock
  int mStepResult = 0;         // guarded by mStepLock
  int mResult = 0;             // guarded by mStepLock
};

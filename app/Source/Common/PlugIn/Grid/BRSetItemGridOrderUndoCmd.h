// The undoable move of photos before or after a target photo in a folder's or album's custom
// order (sort type 8): the new positions stored in the catalogue, the old ones put back on undo.
#pragma once

#include <QList>
#include <QThread>
#include <QUndoCommand>

#include <cstdint>
#include <utility>

#include "QVExploreKey.h"

class BRGridControllerBase;
class IBRController;
class QVExploreService;

class BRSetItemGridOrderUndoCmd : public QThread, public QUndoCommand {
  Q_OBJECT

 public:
  // rebuildFromView: the grid was not in custom order, so the order is first made the one it
  // shows; reversed: the grid shows the custom order descending.
  BRSetItemGridOrderUndoCmd(IBRController* controller, BRGridControllerBase* grid, const QVExploreKey& container,
                            const QVExploreKey& target, bool insertAfter, const QList<QVExploreKey>& movedKeys,
                            bool rebuildFromView, bool reversed);
  ~BRSetItemGridOrderUndoCmd() override;

  // Reads the container's order as it stands; must give 0 before the command is pushed. 1005 for
  // an invalid container, a moved key that is invalid or not of this catalogue, or no moved key.
  int preflight();
  void redo() override;
  void undo() override;
  // The move (or, after undo(), the restore), on the calling thread: the command never starts a
  // thread of its own.
  void run() override;

  void setFromFilmstrip(bool fromFilmstrip) { mFromFilmstrip = fromFilmstrip; }
  bool fromFilmstrip() const { return mFromFilmstrip; }
  int result() const { return mResult; }

 private:
  int newOrder();
  int restore();
  // Stores keys as the container's order, position = index.
  int store(const QList<QVExploreKey>& keys);
  void reinitGrid();

  QVExploreKey mTargetKey;
  bool mInsertAfter;
  QList<QVExploreKey> mMovedKeys;
  QVExploreKey mContainerKey;
  bool mRebuildFromView;
  bool mReversed;
  IBRController* mController;
  BRGridControllerBase* mGridController;
  bool mIsUndo = false;
  bool mFromFilmstrip = false;
  int32_t mResult = 0;
  QVExploreService* mExploreSvc = nullptr;
  QList<std::pair<QVExploreKey, int64_t>> mSavedOrder;  // position order
};

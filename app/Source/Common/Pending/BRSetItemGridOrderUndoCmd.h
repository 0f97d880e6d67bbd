// Placeholder of the custom grid order command until it is built: its preflight refuses with
// 1025 (nothing to act on), so a drop changes neither the order nor the sort.
#pragma once

#include <QList>
#include <QObject>

#include "QVExploreKey.h"

class BRGridControllerBase;
class IBRController;

class BRSetItemGridOrderUndoCmd : public QObject {
 public:
  BRSetItemGridOrderUndoCmd(IBRController* controller, BRGridControllerBase* grid, const QVExploreKey& container,
                            const QVExploreKey& target, bool insertAfter, const QList<QVExploreKey>& keys,
                            bool rebuildFromView, bool reversed)
      : fContainer(container), fTarget(target), fKeys(keys) {
    (void)controller;
    (void)grid;
    (void)insertAfter;
    (void)rebuildFromView;
    (void)reversed;
  }
  int preflight() { return 1025; }

 private:
  QVExploreKey fContainer;
  QVExploreKey fTarget;
  QList<QVExploreKey> fKeys;
};

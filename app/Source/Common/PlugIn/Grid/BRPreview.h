// The grid's Return-key action and the relay that tells which location a search opened: Return
// opens a single selected container, or the single-photo view of the selected photos.
#pragma once

#include <QList>
#include <QObject>

#include "QVExploreKey.h"

class IBRController;
class BRGridController;

class BRPreview : public QObject {
  Q_OBJECT

 public:
  BRPreview(IBRController* controller, BRGridController* grid);

  void emitKeyOpen(const QVExploreKey& key) { emit keyOpen(key); }
  // The selected keys the single-photo view shows (everything but containers).
  QList<QVExploreKey> supportedSelectionKeys() const;

 public slots:
  // One selected container (and no photo) opens; else at least one photo opens the single-photo
  // view; else nothing.
  void onReturnKey();

 signals:
  // A location a search or smart album opened.
  void keyOpen(const QVExploreKey& key);

 private:
  IBRController* mController;
  BRGridController* mGridController;
};

// The browse views a rotate of the browse module updates: the grid's cells of the turned photos,
// their stored previews dropped, their change serials; a view gone by then is left alone.
#pragma once

#include <QPointer>

#include "IPCRotateViewDelegate.h"

class BRController;

class BRRotateViews : public IPCRotateViewDelegate {
 public:
  explicit BRRotateViews(BRController* controller);
  QList<QVExploreKey> detailViewKeys() override;
  void setPauseFSWatcher(bool pause) override;
  int makeSerial(const QString& guid) override;
  void invalidatePreview(const QVExploreKey& key) override;
  void updateOrientation(const QList<PCUndoCmdRotateItem>& items) override;

 private:
  QPointer<BRController> fController;
};

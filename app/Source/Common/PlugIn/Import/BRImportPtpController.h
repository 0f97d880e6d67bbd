// The camera grid's controller: the grid kit's controller over the camera's items, each cell with
// its check box and imported-before mark; clicks on a check box follow the selection, Space
// turns the selection's checks over.
#pragma once

#include "IBRImportControllerEditHandler.h"
#include "IQVImportController.h"
#include "ZarvoBrowserController.h"

class BRImportPtpModelAdaptor;
class IBRImportDialogController;
class QKeyEvent;

class BRImportPtpController : public ZarvoBrowserController,
                              public IQVImportController,
                              public IBRImportControllerEditHandler {
  Q_OBJECT

 public:
  // dialog: told of check changes (not owned); adaptor: borrowed, outlives the controller.
  BRImportPtpController(IBRImportDialogController* dialog, ZarvoGraphicsView* view, BRImportPtpModelAdaptor* adaptor,
                        QObject* parent = nullptr);
  ~BRImportPtpController() override;

  void setBrowserItemMetaData(BrowserItem* item, bool scheduleUpdate) override;

  // IQVImportController
  int selectImportCount() override;
  void selectImportAll() override;
  void selectImportNone() override;
  void doNotImportDuplicates(bool skip) override;
  void shutdown() override {}
  void includeSubfolders(bool) override {}  // a camera is listed whole

  // IBRImportControllerEditHandler
  void selectImportCheckmark(const QVExploreKey& key, bool checked) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void checksChanged(const QList<QVExploreKey>& keys);

  IBRImportDialogController* fDialog;
  BRImportPtpModelAdaptor* fAdaptor;
};

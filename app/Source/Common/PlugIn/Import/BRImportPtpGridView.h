// The import dialog's browser of a camera or phone: the grid of its photos and videos with their
// previews from the device, each with its check box, those imported before marked; made on a
// camera source and gone when the source goes.
#pragma once

#include <QString>

#include "BRImportGridView.h"

class BRImportPtpController;
class BRImportPtpModelAdaptor;
class ZarvoBrowserCache;

class BRImportPtpGridView : public BRImportGridView {
  Q_OBJECT

 public:
  BRImportPtpGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager, QWidget* parent = nullptr);
  ~BRImportPtpGridView() override;

  // Lists the camera and fills the grid: 0; 1005 without a source; the listing's code, which the
  // dialog is handed (and the camera's own message, when it has one, shown).
  int startup(BRImportSource* source) override;
  void shutdown() override;

  int keyCount() const override;
  int selectImportCount() const override;
  int importedBeforeCount() const override;
  void setNumColumns(int columns) override;
  void traceCells() const override;
  BRImportPtpModelAdaptor* adaptor() const { return fAdaptor; }
  // The previews resized for the cells: as many kept as six screens of cells below five columns,
  // three screens at five and more (at least the cache's default).
  ZarvoBrowserCache* previewCache() const { return fCache; }
  void updateCacheCapacity();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  BRImportPtpModelAdaptor* fAdaptor = nullptr;
  BRImportPtpController* fController = nullptr;
  ZarvoBrowserCache* fCache = nullptr;  // one reference
  QString fSourceId;
  int fColumns = 7;
};

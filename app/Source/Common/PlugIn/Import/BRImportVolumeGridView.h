// The import dialog's browser of a card or a folder: the catalogue grid of its photos and videos
// (as many columns as the size slider asks), each with its check box, those imported before
// marked; made on a source and gone when the source goes.
#pragma once

#include <QMetaObject>
#include <QString>

#include "BRImportGridView.h"

class BRImportVolumeController;
class BRImportVolumeControllerStub;
class BRImportVolumeModelAdaptor;

class BRImportVolumeGridView : public BRImportGridView {
  Q_OBJECT

 public:
  static constexpr int kDefaultColumns = 7;

  BRImportVolumeGridView(IBRImportDialogController* dialog, IBRImportSourceManager* manager,
                         QWidget* parent = nullptr);
  ~BRImportVolumeGridView() override;

  // Scans the source (with the dialog's options), then opens its folder in the grid: 0; 1005
  // without a source or a path (logged); the scan's or the grid's code, which the dialog is handed.
  int startup(BRImportSource* source) override;
  void shutdown() override;

  const QString& sourceId() const { return fSourceId; }
  int keyCount() const override;
  int selectImportCount() const override;
  int importedBeforeCount() const override;
  void setNumColumns(int columns) override;
  int numColumns() const { return fColumns; }
  BRImportVolumeController* controller() const { return fController; }
  void traceCells() const override;

 private:
  BRImportVolumeControllerStub* fStub;  // owned
  BRImportVolumeModelAdaptor* fAdaptor = nullptr;
  BRImportVolumeController* fController = nullptr;
  QMetaObject::Connection fInitialized;
  QString fSourceId;
  int fColumns = kDefaultColumns;
};

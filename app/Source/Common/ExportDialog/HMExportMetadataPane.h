// The export dialog's "Metadata" pane: which metadata blocks the exported files keep ("All
// Metadata" or any of the eleven), "Remove Unmanaged XMP", and the metadata template applied.
#pragma once

#include <QList>

#include "HMExportSwitchedPane.h"

class HMExportMetadata;
class ZarvoCheckBox;
class ZarvoComboBox;

class HMExportMetadataPane : public HMExportSwitchedPane {
  Q_OBJECT

 public:
  HMExportMetadataPane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportMetadataPane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  // The metadata never blocks an export.
  bool canExport() override { return true; }

  // The settings shown without a signal, and written back marking them changed where they differ.
  void fillParams(HMExportMetadata* metadata);
  void getParams(HMExportMetadata* metadata);
  void onResetClicked();

  ZarvoCheckBox* allMetadataBox() const { return fAll; }
  // The blocks' boxes in the order the pane lists them (Keywords ... IPTC - Copyright).
  const QList<ZarvoCheckBox*>& blockBoxes() const { return fBlocks; }
  ZarvoCheckBox* removeXMPBox() const { return fRemoveXMP; }
  ZarvoComboBox* templateBox() const { return fTemplates; }


 private:
  // With a block left out the unmanaged XMP cannot stay: the box is ticked and disabled.
  void check();

  ZarvoComboBox* fTemplates;
  ZarvoCheckBox* fAll;
  QList<ZarvoCheckBox*> fBlocks;
  // The block of each box (the index of the block selection).
  QList<int> fBlockIndex;
  ZarvoCheckBox* fRemoveXMP;
};

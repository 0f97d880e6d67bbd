// The export dialog's "Naming" pane: whether the exported files get new names, the naming
// template with its presets (the rename editor), and the example name for the demo photo.
#pragma once

#include "HMExportSwitchedPane.h"

class HMRenameWidget;

class HMExportNamePane : public HMExportSwitchedPane {
  Q_OBJECT

 public:
  HMExportNamePane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportNamePane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  // An empty template refuses the export (with its warning) while renaming is on.
  bool canExport() override;

  // The example name again: the file count, the demo photo and the output type.
  void updateExample();
  // The example follows the output's type; the same type again changes nothing.
  void setOutputFileType(int fileType);
  int outputFileType() const { return fFileType; }
  void onReset();

  HMRenameWidget* renameWidget() const { return fRename; }


 private:
  HMRenameWidget* fRename;
  // Set while a preset's expanded state is shown, which is no edit.
  int fFileType = 0;
};

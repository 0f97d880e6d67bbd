// The dialog that stays open while a filter plug-in runs in the emulator: what runs on which
// layer, and Cancel.
#pragma once

#include <QDialog>

class QDialogButtonBox;
class QLabel;

class PCPhotoshopPluginDlg : public QDialog {
  Q_OBJECT
 public:
  PCPhotoshopPluginDlg(const QString& filter, const QString& layer, QWidget* parent);
  QLabel* label() const { return fLabel; }
  QDialogButtonBox* buttonBox() const { return fButtons; }

 private:
  QLabel* fLabel;
  QDialogButtonBox* fButtons;
};

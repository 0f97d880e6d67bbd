// The small modal dialog that asks for an export preset's name when the settings are stored
// as a new preset or a preset is renamed; it checks the name and sets it on the preset.
#pragma once

#include <QDialog>
#include <QRegularExpressionValidator>
#include <QString>
#include <QStringList>

class HMExportParams2;
class QKeyEvent;
class ZarvoButton;
class ZarvoLineEdit;

class HMExportPresetNameDlg : public QDialog {
  Q_OBJECT

 public:
  // The dialog finishes with kSaved when the name was set (or kept), kCancelled otherwise.
  static constexpr int kSaved = 0;
  static constexpr int kCancelled = 1;
  static constexpr int kMaxNameLength = 64;

  HMExportPresetNameDlg(QWidget* parent, HMExportParams2* preset);
  ~HMExportPresetNameDlg() override;

  // Runs the dialog for the preset: whether a name was set (or kept).
  static bool run(QWidget* parent, HMExportParams2* preset);

  // The checks of a typed name, in order; empty when it is accepted (test seam and the button).
  QString refusal(const QString& typed) const;
  ZarvoLineEdit* nameField() const { return fName; }
  ZarvoButton* saveButton() const { return fSave; }
  ZarvoButton* cancelButton() const { return fCancel; }
  // Escape and the window's close button cancel.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private slots:
  void createButtonClickedSlot(bool checked);
  void cancelButtonClickedSlot(bool checked);

 private:
  QString fPresetName;
  HMExportParams2* fPreset;
  QRegularExpressionValidator fValidator;
  // The names of the other stored export presets.
  QStringList fUsedNames;
  ZarvoLineEdit* fName;
  ZarvoButton* fSave;
  ZarvoButton* fCancel;
};

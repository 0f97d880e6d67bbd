// The "Batch" dialog of File > "Batch Process...": the source folder (with its subfolders), the
// steps (a develop preset, a long edge), the destination (mirroring the source's folders, a
// subfolder), the file names by rules, the format and what happens to existing files; Run checks
// what it can first, runs the batch under its progress and ends with a summary.
#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class HMBatchParams;
class HMRenameFileRuleContainer;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class HMBatchDialog : public QDialog {
  Q_OBJECT

 public:
  HMBatchDialog(QWidget* parent, const QString& sourceFolder);
  ~HMBatchDialog() override;

  // The parameters the controls make (one reference for the caller); why not, when they make
  // none that can run (a folder that is not there, a preset that is gone).
  HMBatchParams* makeParams(QString* why) const;
  // The develop presets offered: the name shown ("Category / Name") and the preset's identifier.
  static QList<QPair<QString, QString>> developPresets();
  // The older watermark module's presets offered (its favourites): name and preset file.
  static QList<QPair<QString, QString>> watermarkPresets();
  QComboBox* watermarkCombo() const { return fWatermark; }
  // Tests: the folder a Choose button takes in place of the folder dialog's answer.
  static inline std::function<QString(const QString& title)> sChooseFolderHook;

  QLineEdit* sourceEdit() const { return fSource; }
  QLineEdit* destinationEdit() const { return fDestination; }
  QComboBox* presetCombo() const { return fPreset; }
  QComboBox* formatCombo() const { return fFormat; }
  QComboBox* existingCombo() const { return fExisting; }
  QComboBox* destinationCombo() const { return fDestinationKind; }
  QSpinBox* longEdgeSpin() const { return fLongEdge; }
  QCheckBox* resizeCheck() const { return fResize; }
  QCheckBox* subfoldersCheck() const { return fSubfolders; }
  QCheckBox* mirrorCheck() const { return fMirror; }
  QCheckBox* putInSubfolderCheck() const { return fPutInSubfolder; }
  QLineEdit* subfolderEdit() const { return fSubfolderName; }
  HMRenameFileRuleContainer* nameRules() const { return fRules; }
  // The controls set from parameters (a develop preset no longer there shows "None"; why says so).
  void applyParams(HMBatchParams* params, QString* why);
  // The saved batches: the controls stored under name (0, or 1005 for a name that is no file
  // name, 1073 when it cannot be written), and one read back into the controls (false when it
  // is not there, larger than the bound or unreadable).
  int savePreset(const QString& name);
  bool loadPreset(const QString& name);
  QComboBox* savedCombo() const { return fSaved; }
  // Runs the batch as Run does (after its checks): the batch's code, or -1 when the checks refused.
  int run();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updateEnabled();
  void traceControls() const;
  QString chooseFolder(const QString& title) const;
  void showSummary(HMBatchParams* params, int code);
  void fillSaved();
  QComboBox* fSaved = nullptr;
  QLineEdit* fSavedName = nullptr;
  QLineEdit* fSource = nullptr;
  QCheckBox* fSubfolders = nullptr;
  QComboBox* fPreset = nullptr;
  QComboBox* fWatermark = nullptr;
  QCheckBox* fResize = nullptr;
  QSpinBox* fLongEdge = nullptr;
  QComboBox* fDestinationKind = nullptr;
  QLineEdit* fDestination = nullptr;
  QPushButton* fChooseDestination = nullptr;
  QCheckBox* fMirror = nullptr;
  QCheckBox* fPutInSubfolder = nullptr;
  QLineEdit* fSubfolderName = nullptr;
  HMRenameFileRuleContainer* fRules = nullptr;
  QComboBox* fFormat = nullptr;
  QSpinBox* fQuality = nullptr;
  QComboBox* fExisting = nullptr;
  QPushButton* fRun = nullptr;
  QPushButton* fCancel = nullptr;
};

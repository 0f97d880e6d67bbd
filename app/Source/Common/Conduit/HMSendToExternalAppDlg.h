// The edit-in options dialog: before photos are opened for another application, edit a copy with
// the settings applied (in which format, colour space, bit depth and resolution) or the original.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

#include "HMSendTo.h"
#include "KTZRunInfo.h"

class HMDocEditOptions;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QToolButton;

class HMSendToExternalAppDlg : public QDialog, public HMSendTo {
  Q_OBJECT

 public:
  explicit HMSendToExternalAppDlg(QWidget* parent);
  ~HMSendToExternalAppDlg() override;

  // Asks over the main window; true when the user pressed Edit and the options were written.
  static bool run(const QList<_KTZRunInfoPhoto>& photos, const QString& name, HMDocEditOptions& options);
  bool runDialog(const QList<_KTZRunInfoPhoto>& photos, const QString& name, HMDocEditOptions& options);

  // Tests: answers the dialog in place of the user (the dialog's result: Accepted or Rejected).
  static void setResponder(std::function<int(HMSendToExternalAppDlg&)> responder);

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void build();
  void load(const QList<_KTZRunInfoPhoto>& photos, const QString& name, const HMDocEditOptions& options);
  void saveInto(HMDocEditOptions& options) const;
  void editChosen(int id);
  void formatChosen();
  void accepted();
  // Test tooling: where the controls a person uses lie (the start-up trace).
  void traceControls();

  QRadioButton* fEditCopy = nullptr;
  QRadioButton* fEditOriginal = nullptr;
  QLabel* fEditCopyLabel = nullptr;
  QLabel* fEditOriginalLabel = nullptr;
  QButtonGroup* fEditGroup = nullptr;
  QToolButton* fCopyOptionsButton = nullptr;
  QGroupBox* fCopyOptions = nullptr;
  QComboBox* fFileFormat = nullptr;
  QComboBox* fColorSpace = nullptr;
  QComboBox* fBitDepth = nullptr;
  QSpinBox* fResolution = nullptr;
  QComboBox* fResolutionUnit = nullptr;
  QCheckBox* fDontAsk = nullptr;
  QDialogButtonBox* fButtons = nullptr;
  QString fPreviousProfile;
};

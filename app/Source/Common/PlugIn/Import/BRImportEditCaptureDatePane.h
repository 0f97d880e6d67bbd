// The import dialog's "Edit Capture Date" pane: one date and time for every imported photo, each
// photo's capture time shifted by whole hours (a camera set to the wrong time zone), or each
// photo's file date; the first photo's date shown before and after. The job applies the choice.
#pragma once

#include <QDateTime>

#include "BRCaptureDateBase.h"
#include "ZarvoPaneControlsWidget.h"

class BRImportParams;
class IAddPhotosPrefs;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QRadioButton;

class BRImportEditCaptureDatePane : public ZarvoPaneControlsWidget, public BRCaptureDateBase {
  Q_OBJECT

 public:
  explicit BRImportEditCaptureDatePane(QWidget* parent = nullptr);
  ~BRImportEditCaptureDatePane() override;

  QWidget* createHeader();

  // The choice into the record when the switch is on, or when force is set (presets: type 0 while
  // off, the hours and date all the same); off and not forced, the record is left as it is.
  bool getParams(BRImportParams* params, bool force);
  void setParams(const BRImportParams* params);
  // Section "capture_date": "PaneEnabled", "PaneExpanded".
  void setUIPrefs(IAddPhotosPrefs* prefs);
  void getUIPrefs(IAddPhotosPrefs* prefs) const;
  // The photo whose dates are shown (null dates: a photo without them).
  void setShownItem(const QDateTime& capture, const QDateTime& creation);

  QDateTime getSpecificDate() override { return fSpecificDate; }
  int getAdjustTimeZoneValue() override;
  // The corrected date shown (test tooling and traces).
  QDateTime correctedDate() const;
  // Test tooling: "import: control capturedate-NAME X Y W H" of its choices.
  void traceControls() const;

 public slots:
  void onReset();

 signals:
  void paramsChanged();

 private:
  void choose(int type);
  void showChoice();

  QRadioButton* fSpecific;
  QRadioButton* fTimeZone;
  QRadioButton* fCreation;
  QComboBox* fHours;
  QLabel* fOriginalLabel;
  QDateTimeEdit* fOriginal;
  QLabel* fCorrectedLabel;
  QDateTimeEdit* fCorrected;
  int fChosen = 1;  // the choice the switch brings back
};

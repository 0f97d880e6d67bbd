// The thumbnail view options: cell size, fitting, colour theme, the three label places and the
// cell marks, shown at once on the grid and the filmstrip; OK saves the style, Cancel hands back
// the look the grid had.
#pragma once

#include <QDialog>

#include <memory>

#include "ZarvoBrowserTheme.h"

class IBRController;
class QComboBox;
class QCheckBox;
class QPushButton;

class BRThumbViewOptionsDlg : public QDialog {
 public:
  // debug: Shift was held at opening ("Debug" shown, "GUID" offered).
  BRThumbViewOptionsDlg(bool debug, IBRController* controller, QWidget* parent);
  ~BRThumbViewOptionsDlg() override;

  // Appends the label fields, "GUID" last only with debug.
  static void setLabelValues(QComboBox* box, bool debug);
  // Shows the theme in the controls (no change signals), then connects the live preview.
  void setParams(const ZarvoBrowserTheme& theme);
  // A field chosen for one place that another place shows switches that other place to "None".
  void flexLabelChange(QComboBox* changed, int field);
  // A new theme from the controls.
  ZarvoBrowserTheme getParamsCopy() const;
  // The controls' theme on the grid and the host's filmstrip.
  void updateBrowse();

  // Runs the dialog: *outTheme the new theme (OK, saved; its name stored as the last style when
  // the save succeeds) or the one the grid had (Cancel). Always true.
  static bool runThumbViewOptionsDialog(IBRController* controller, QWidget* parent, ZarvoBrowserTheme* outTheme);
  // Tests: called with the dialog once it is shown, instead of waiting for the user (it closes it).
  using Driver = std::function<void(BRThumbViewOptionsDlg*)>;
  static void setDriverForTesting(Driver driver);

  QComboBox* mSize;
  QComboBox* mFitting;
  QComboBox* mTheme;
  QComboBox* mLeftLabel;
  QComboBox* mLeftShow;
  QComboBox* mRightLabel;
  QComboBox* mRightShow;
  QComboBox* mBottomLabel;
  QComboBox* mBottomShow;
  QCheckBox* mShowRotateArrows;
  QCheckBox* mShowEditBadges;
  QCheckBox* mShowFolderPreviews;
  QCheckBox* mDebug;
  QPushButton* mCancel;
  QPushButton* mOK;

 private:
  QList<QComboBox*> labelBoxes() const { return {mLeftLabel, mRightLabel, mBottomLabel}; }
  IBRController* fController;
  bool fConnected = false;
};

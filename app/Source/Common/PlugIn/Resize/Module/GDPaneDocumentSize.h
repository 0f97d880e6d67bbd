// The Document Size pane of the resize module: how the size is given, its values with the lock,
// their unit, the resolution and its unit, the common print sizes, the output's pixel size and
// estimated file size; every edit one undo step of the controller.
#pragma once

#include <QList>
#include <QWidget>

#include "GDResizeTypes.h"
#include "GDUnitUtils.h"

class GDController;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class GDPaneDocumentSize : public QWidget {
  Q_OBJECT

 public:
  // The units the values are shown in; points and picas are kept as inches.
  enum Unit { kPixels = 0, kInches, kCentimetres, kMillimetres, kPoints, kPicas, kPercent };
  struct CommonSize {
    const char* label;
    double width, height;  // the short side first
    Unit unit;
  };

  explicit GDPaneDocumentSize(GDController* controller, QWidget* parent = nullptr);

  // The common print sizes in the order the list shows them.
  static const QList<CommonSize>& commonSizes();
  // The pane's unit to the settings' unit, and the factor from the settings' value to the pane's.
  static DimUnits storedUnits(Unit unit);
  static double unitFactor(Unit unit);

  // What the controls do, each one undo step (nothing when it changes nothing).
  void setResizeType(GDResizeType type);
  // The first (width, or the one value) or second value in the pane's unit; a value that is not
  // positive changes nothing.
  void setValue(int which, double value);
  void setLocked(bool locked);
  bool locked() const { return fLocked; }
  void setUnit(Unit unit);
  Unit unit() const { return fUnit; }
  // In the resolution unit shown; not positive changes nothing.
  void setResolution(double resolution);
  // True: pixels per centimetre.
  void setResolutionPerCentimetre(bool perCentimetre);
  // The common size of that index laid the way the photo lies, at the resolution shown.
  void chooseCommonSize(int index);

  // The value shown in a field (for tests and the trace).
  double shownValue(int which) const;
  QString pixelDimensionsText() const;
  QString estimateText() const;
  QString limitText() const;

 public slots:
  // The controls shown again from the controller's settings.
  void refresh();

 protected:
  // The fields leave the undo and redo keys to the module's steps.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildForm();
  void valueEdited(int which);
  void traceFields();

  GDController* fController;
  bool fLocked = true;
  Unit fUnit = kPixels;
  bool fRefreshing = false;
  QComboBox* fType = nullptr;
  QLineEdit* fWidth = nullptr;
  QLineEdit* fHeight = nullptr;
  QLabel* fWidthLabel = nullptr;
  QLabel* fHeightLabel = nullptr;
  QCheckBox* fLock = nullptr;
  QComboBox* fUnits = nullptr;
  QLineEdit* fResolution = nullptr;
  QComboBox* fResolutionUnits = nullptr;
  QComboBox* fCommon = nullptr;
  QLabel* fPixels = nullptr;
  QLabel* fEstimate = nullptr;
  QLabel* fLimit = nullptr;
};

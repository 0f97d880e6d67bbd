// The export dialog's "Resize" pane: whether and how the exported photos are scaled (dimensions,
// an edge, width, height, megapixels or percentage), in which units and at which resolution, with
// Don't Enlarge, Rotate to Match Photo and fill or fit. The pane keeps each size as an exact value
// in its units and converts from that value, never from the shown text.
#pragma once

#include <functional>

#include "HMExportPane.h"

class HMExportResizeParams;
class KTZCropToolData;
class QAction;
class QLabel;
class QMenu;
class QLineEdit;
class QStackedWidget;
class ZarvoCheckBox;
class ZarvoComboBox;
class ZarvoLineEdit;
class ZarvoToolButton;

class HMExportResizePane : public HMExportPane {
  Q_OBJECT

 public:
  HMExportResizePane(QWidget* parent, HMExportDlg2* dialog);
  ~HMExportResizePane() override;

  QWidget* createHeader() override;
  void fillParams(HMExportParams2* params) override;
  void getParams(HMExportParams2* params) override;
  bool canExport() override { return true; }
  void setPaneEnabled(bool enabled) override;

  // The dialog's sample photo in pixels (0 and 0 without one).
  void setPhotoSize(float width, float height);
  // Resizing is not available for this run: the section is written as off.
  void disabledForResize();

  // A size as its field shows it: whole pixels, else two decimals.
  static QString formatDimension(double value, int units);
  // "pixels" 1, "in" 2, "cm" 3, "mm" 4, else 0.
  int parseDimensionUnits(const QString& text) const;
  int getType() const;

  ZarvoComboBox* typeBox() const { return fType; }
  ZarvoLineEdit* widthEdit() const { return fWidthEdit; }
  ZarvoLineEdit* heightEdit() const { return fHeightEdit; }
  ZarvoComboBox* dimensionUnitsBox() const { return fDimensionUnits; }
  ZarvoToolButton* lockButton() const { return fLock; }
  ZarvoLineEdit* longEdgeEdit() const { return fLongEdgeEdit; }
  ZarvoComboBox* longEdgeUnitsBox() const { return fLongEdgeUnits; }
  ZarvoLineEdit* shortEdgeEdit() const { return fShortEdgeEdit; }
  ZarvoLineEdit* widthOnlyEdit() const { return fWidthOnlyEdit; }
  ZarvoLineEdit* heightOnlyEdit() const { return fHeightOnlyEdit; }
  ZarvoLineEdit* megapixelsEdit() const { return fMegapixelsEdit; }
  ZarvoLineEdit* percentEdit() const { return fPercentEdit; }
  ZarvoLineEdit* resolutionEdit() const { return fResolution; }
  ZarvoComboBox* resolutionUnitsBox() const { return fResUnits; }
  ZarvoComboBox* cropBox() const { return fCrop; }
  ZarvoComboBox* methodBox() const { return fMethod; }
  ZarvoCheckBox* dontEnlargeBox() const { return fDontEnlarge; }
  ZarvoCheckBox* rotateToMatchBox() const { return fRotateToMatch; }
  QStackedWidget* pages() const { return fPages; }
  ZarvoToolButton* commonSizesButton() const { return fCommonSizes; }
  QMenu* commonSizesMenu() const { return fSizeMenu; }
  // A document size taken as "Common Sizes" takes it: a percentage switches to Percentage, a
  // size in a unit unlocks the proportions and fills Width and Height in that unit.
  void takeSizePreset(const KTZCropToolData& preset);
  // The custom sizes dialog for tests (the real one without): true when it changed the list.
  static void setCustomSizesForTesting(std::function<bool()> run);

 public slots:
  void onReset();

 private slots:
  void onTypeChanged(int index);
  void onResUnitsChanged(int index);
  void onDimensionWidthChanged(const QString& text);
  void onDimensionHeightChanged(const QString& text);
  void onDimensionUnitsChanged(int index);
  void onWidthChanged(const QString& text);
  void onHeightChanged(const QString& text);
  void onWidthUnitsChanged(int index);
  void onHeightUnitsChanged(int index);
  void onLongEdgeChanged(const QString& text);
  void onShortEdgeChanged(const QString& text);
  void onLongEdgeUnitsChanged(int index);
  void onShortEdgeUnitsChanged(int index);
  void onLockBtn(bool checked);
  void onSizePresetChanged(QAction* action);

 protected:
  void onOffChangedSlot(bool on) override;

 private:
  void fillResize(HMExportResizeParams* resize);
  void setDimension(double width, double height, int units);
  void setResizeType(int type);
  void prepareType(int type);
  void setResolution(double value, int units);
  void setFieldValidator(QLineEdit* field, int units);
  static void setUnitsSilently(ZarvoComboBox* box, int units);
  static double number(const QString& text);
  double resolutionPerInch() const;
  double convert(double value, int from, int to) const;
  ZarvoComboBox* makeUnitsBox();
  // The menu: the factory and custom document sizes (no aspect ratios), then "Custom Sizes...".
  void fillSizePresets();

  float fPhotoWidth = 0, fPhotoHeight = 0;
  int fDimUnits = 1;
  int fResUnitsValue = 1;
  // The exact sizes behind the fields, each in the units its field shows.
  double fWidth = 0, fHeight = 0;
  double fHeightPerWidth = 0, fWidthPerHeight = 0;
  double fLongEdge = 0, fShortEdge = 0;
  int fLongUnits = 1, fShortUnits = 1;
  double fResolutionValue = 300;
  bool fFilling = false;
  bool fEnableAllowed = true;
  bool fDisabledForResize = false;

  QWidget* fPrimary;
  ZarvoComboBox* fType;
  QStackedWidget* fPages;
  ZarvoLineEdit* fWidthEdit;
  ZarvoLineEdit* fHeightEdit;
  ZarvoComboBox* fDimensionUnits;
  ZarvoToolButton* fLock;
  ZarvoToolButton* fCommonSizes;
  QMenu* fSizeMenu;
  QLabel* fEdgeLabel;
  ZarvoLineEdit* fLongEdgeEdit;
  ZarvoComboBox* fLongEdgeUnits;
  ZarvoLineEdit* fShortEdgeEdit;
  ZarvoComboBox* fShortEdgeUnits;
  ZarvoLineEdit* fWidthOnlyEdit;
  ZarvoComboBox* fWidthUnits;
  ZarvoLineEdit* fHeightOnlyEdit;
  ZarvoComboBox* fHeightUnits;
  ZarvoLineEdit* fMegapixelsEdit;
  ZarvoLineEdit* fPercentEdit;
  ZarvoLineEdit* fResolution;
  ZarvoComboBox* fResUnits;
  ZarvoComboBox* fCrop;
  ZarvoCheckBox* fDontEnlarge;
  ZarvoCheckBox* fRotateToMatch;
  ZarvoComboBox* fMethod;
};

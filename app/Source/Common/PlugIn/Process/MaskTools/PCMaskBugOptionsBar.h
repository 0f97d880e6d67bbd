// The mask bug tool's option bar: the preset, opacity, feather and shape of the current bug, and
// the buttons that add, delete and reset bugs, the colour range that limits them to like colours. It tells its changes by signals; the tool
// controller binds them to the tool and shows the tool's state through the update calls.
#pragma once

#include "QVPreviewBugModel.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class QComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class PCMaskBugOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The bar "PTb2"; its controls "maskBug…".
  explicit PCMaskBugOptionsBar(QWidget* parent = nullptr);
  ~PCMaskBugOptionsBar() override;

  // The tool's state shown without echoing signals.
  void updateBugPresetPopup(int preset);
  void updateBugOpacitySlider(int value);
  void updateBugFeatherSlider(int value);
  // A shape of 0 shows as none.
  void updateBugShapePopup(QVPreviewBugShape shape);
  // Add while fewer than six bugs, Delete while any is selected, Reset while there are bugs.
  void updateButtonStates(int bugs, bool selected);
  // The colour range's check box and tolerance (the tolerance 40 until a bundle gives one).
  void setColorRangeVisible(bool visible);
  void updateColorRange(bool checked, int tolerance);
  // The stamp button, shown only while the stamp switch is on.
  void setStampVisible(bool visible);

  QComboBox* presetPopup() const { return fPreset; }
  QComboBox* shapePopup() const { return fShape; }
  ZarvoHSliderEditWidget* opacitySlider() const { return fOpacity; }
  ZarvoHSliderEditWidget* featherSlider() const { return fFeather; }
  ZarvoToolButton* addButton() const { return fAdd; }
  ZarvoToolButton* deleteButton() const { return fDelete; }
  ZarvoToolButton* resetButton() const { return fReset; }
  ZarvoToolButton* invertButton() const { return fInvert; }
  ZarvoToolButton* stampButton() const { return fStamp; }
  QCheckBox* colorRangeBox() const { return fColorRange; }
  ZarvoHSliderEditWidget* colorRangeSlider() const { return fTolerance; }

 signals:
  // The preset entry's data (1..6), not its place in the popup.
  void bugPresetChanged(int preset);
  // A slider's drag steps (changing) and its settled value (changed).
  void opacityChanging(int value);
  void opacityChanged(int value);
  void featherChanging(int value);
  void featherChanged(int value);
  void bugShapeChanged(QVPreviewBugShape shape);
  void addBugClicked();
  void deleteBugClicked();
  void resetClicked();
  void invertClicked();
  void stampPresetClicked();
  void colorRangeEnabledChanged(bool on);
  void colorRangeValueChanging(int value);
  void colorRangeValueChanged(int value);

 private:
  ZarvoHSliderEditWidget* makeSlider(const QString& name, const QString& label);
  ZarvoToolButton* makeButton(const QString& name, const QString& text);

  QComboBox* fPreset = nullptr;
  ZarvoHSliderEditWidget* fOpacity = nullptr;
  ZarvoHSliderEditWidget* fFeather = nullptr;
  QComboBox* fShape = nullptr;
  ZarvoToolButton* fAdd = nullptr;
  ZarvoToolButton* fDelete = nullptr;
  ZarvoToolButton* fReset = nullptr;
  ZarvoToolButton* fInvert = nullptr;
  ZarvoToolButton* fStamp = nullptr;
  QCheckBox* fColorRange = nullptr;
  ZarvoHSliderEditWidget* fTolerance = nullptr;
};

// The widget set's bar of the mask bug: the preset popup (its entries a bar over this one gives),
// opacity and feather, the shape, Add, Delete, Reset, Invert and Stamp Preset, and the colour
// range's switch and tolerance; changes are signalled, values shown without signals.
#pragma once

#include <QtGlobal>

#include "QVPreviewBugModel.h"
#include "ZarvoToolOptionsBar.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class ZarvoHSliderEditWidget;
class ZarvoToolButton;

class ZarvoMaskingBugOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  explicit ZarvoMaskingBugOptionsBar(QWidget* parent = nullptr);
  ~ZarvoMaskingBugOptionsBar() override;

  void setOpacityAndBlockSignals(int value);
  void setEdgeFeatherAndBlockSignals(int value);
  // A shape the popup does not offer (none among them) shows no entry.
  void setBugShapeAndBlockSignals(QVPreviewBugShape shape);
  void setColorRangeMaskCheckedAndBlockSignals(bool checked);
  void setColorRangeMaskValueAndBlockSignals(int value);
  // The colour range's switch and tolerance shown or hidden together.
  void setIsColorRangeWidgetVisible(bool visible);
  void setStampPresetButtonVisible(bool visible);

  QComboBox* bugPresetPopup() const { return fPreset; }
  QComboBox* bugShapePopup() const { return fShape; }
  ZarvoHSliderEditWidget* opacityWidget() const { return fOpacity; }
  ZarvoHSliderEditWidget* edgeFeatherWidget() const { return fFeather; }
  ZarvoToolButton* addBugButton() const { return fAdd; }
  ZarvoToolButton* deleteBugButton() const { return fDelete; }
  ZarvoToolButton* resetButton() const { return fReset; }
  ZarvoToolButton* invertButton() const { return fInvert; }
  ZarvoToolButton* stampPresetButton() const { return fStamp; }
  QCheckBox* colorRangeMaskCheckBox() const { return fColorRange; }
  ZarvoHSliderEditWidget* colorRangeValueWidget() const { return fTolerance; }

 signals:
  // The popup entry chosen, by its place in the popup.
  void bugPresetChangedSignal(int index);
  // A slider's drag steps (changing), its settled value (changed) and its release.
  void opacityChangingSignal(int value);
  void opacityChangedSignal(int value);
  void opacitySliderReleasedSignal();
  void edgeFeatherChangingSignal(int value);
  void edgeFeatherChangedSignal(int value);
  void edgeFeatherSliderReleasedSignal();
  // An entry highlighted while the popup is open (changing), one chosen (changed).
  void bugShapeChangingSignal(QVPreviewBugShape shape);
  void bugShapeChangedSignal(QVPreviewBugShape shape);
  void stampPresetClickedSignal();
  void resetClickedSignal();
  void addBugSignal();
  void deleteBugSignal();
  void invertClickedSignal();
  // The switch's Qt check state.
  void colorRangeMaskEnabledChangedSignal(int state);
  void colorRangeMaskValueChangingSignal(int value);
  void colorRangeMaskValueChangedSignal(int value);
  void colorRangeMaskValuerReleasedSignal();

 protected:
  // The bar's row, for what a bar over this one adds.
  QBoxLayout* row() const { return fRow; }

 private:
  QBoxLayout* fRow;
  QComboBox* fPreset;
  ZarvoHSliderEditWidget* fOpacity;
  ZarvoHSliderEditWidget* fFeather;
  QComboBox* fShape;
  ZarvoToolButton* fAdd;
  ZarvoToolButton* fDelete;
  ZarvoToolButton* fReset;
  ZarvoToolButton* fInvert;
  ZarvoToolButton* fStamp;
  QCheckBox* fColorRange;
  ZarvoHSliderEditWidget* fTolerance;
};

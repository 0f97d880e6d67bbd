// The masking and blending options of a filter pane: the blending half (opacity, blend mode,
// apply-to, range, protect highlights, shadows and skin: bound through its control table to the
// bundle's "blending_options" item) and the masking half (thumbnail, density, feather, levels,
// window, colour range, invert, copy, paste, reset, luminosity, view), which reports its changes to
// the pane.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QToolButton;
class QVCoreStackPaneItemDesc;
class ZarvoBrushModeComboBox;
class ZarvoComboBox;
class ZarvoGradientRangeSlider;
class ZarvoHSliderEditWidget;

class QVCoreStackOptionsWidget : public QWidget {
  Q_OBJECT

 public:
  // The blending controls' table: seven entries on the item "blending_options".
  static const char* const kCtrlsR;
  // The apply-to entries before "Custom".
  static const QStringList& applyToNames();
  // The text of the apply-to entry that stands for a custom colour (translated where shown).
  static const char* const kCustomText;
  // The stored "BlendingOptionsApplyType" of the custom colour ("Custom", after the entries above),
  // as the renderer reads it.
  static constexpr int kApplyTypeCustomColor = 13;

  explicit QVCoreStackOptionsWidget(QWidget* parent = nullptr);
  ~QVCoreStackOptionsWidget() override;

  // For the apply-to combo's binding: the range row follows a choice other than "All"; "Custom"
  // is there exactly while it is current, and a stored custom colour (no entry current) appends
  // and selects it without a signal. Other descriptors: nothing.
  void updateItem(QVCoreStackPaneItemDesc* desc);
  void setBlendingOptionsVisible(bool visible);
  void setMaskingOptionsVisible(bool visible);
  void setBlendingOptionsOpacityVisible(bool visible);
  // Moves the opacity caption and slider out of the blending half into a row of the caller's (the
  // overall-settings pane shows the master opacity on its own, above its buttons).
  void moveOpacityInto(QBoxLayout* row);
  void setApplyToColorCustomEnabled(bool enabled);
  void setPasteButtonEnabled(bool enabled);

  // The masking half's values, set without signals.
  void setMaskDensitySliderValue(int value);
  void setMaskFeatherSliderValue(int value);
  void setMaskLevelsSliderValue(int value);
  void setMaskLevelsLowerValue(int value);
  void setMaskLevelsUpperValue(int value);
  void setMaskWindowLowerValue(int value);
  void setMaskWindowUpperValue(int value);
  void setMaskColorRangeSliderValue(int value);
  void setMaskWindowSliderEnabled(bool enabled);
  void setMaskColorRangeCheckBox(bool checked);
  void enableColorRangeControls(bool enabled);
  // A colour with a component of 256 or more shows as none.
  void setMaskColorRangePickerColor(int red, int green, int blue, int alpha);
  void setMaskingOptionsThumbnail(const QPixmap& pixmap);
  QSize maskingOptionsThumbnailSize() const;

  ZarvoHSliderEditWidget* blendingOptionsOpacitySlider() const { return fOpacity; }
  ZarvoComboBox* blendingOptionsBlendingComboBox() const { return fBlendMode; }
  ZarvoComboBox* blendingOptionsApplyToComboBox() const { return fApplyTo; }
  QCheckBox* maskingOptionsColorRangeCheckBox() const { return fColorRange; }
  QToolButton* maskingOptionsColorRangePicker() const { return fPicker; }
  // The blending range's dropper beside the apply-to combo (checkable).
  QToolButton* rangeDropperButton() const { return fRangeDropper; }
  // The colour range's dropper beside its picker (checkable).
  QToolButton* maskingOptionsRangeDropperButton() const { return fMaskDropper; }
  // The masking sliders by what they edit (the pane connects their signals).
  enum MaskControl {
    kDensity,
    kFeather,
    kLevels,
    kLevelsLower,
    kLevelsUpper,
    kWindowLower,
    kWindowUpper,
    kTolerance,
    kMaskControls
  };
  // The slider of density, feather and tolerance; null for the levels' and the window's handles,
  // which the two range sliders hold (levels: lower, middle, upper; window: lower, upper).
  ZarvoHSliderEditWidget* maskSlider(MaskControl control) const { return fMask[control]; }
  ZarvoGradientRangeSlider* levelsSlider() const { return fLevels; }
  // The AI mask row atop the masking half: the category button ("...", its menu the category
  // picker) and the paint in / paint out combo; the row shown where the mask keeps pixels.
  QToolButton* aiQuickMaskCategoryButton() const { return fAIQuickMaskButton; }
  ZarvoBrushModeComboBox* aiQuickMaskBrushModeCombo() const { return fAIQuickMaskMode; }
  void setAIQuickMaskRowVisible(bool visible);
  ZarvoGradientRangeSlider* windowSlider() const { return fWindow; }

 signals:
  void blendingOptionsResetButtonClicked();
  void maskingOptionsInvertButtonClicked();
  void maskingOptionsCopyButtonClicked();
  void maskingOptionsPasteButtonClicked();
  void maskingOptionsResetButtonClicked();
  void maskingOptionsLumenButtonClicked();
  void maskingOptionsViewButtonClicked();
  // A right click on the masking half, at this point of the screen.
  void maskingContextMenu(const QPoint& global);
  // Every masking control's moving and settled values, by what they edit.
  void maskValueChanging(int control, int value);
  void maskValueChanged(int control, int value);

 private:
  QWidget* fBlending;
  QWidget* fMasking;
  QWidget* fOpacityRow;
  ZarvoHSliderEditWidget* fOpacity;
  QLabel* fOpacityLabel = nullptr;
  ZarvoComboBox* fBlendMode;
  ZarvoComboBox* fApplyTo;
  QWidget* fRangeRow;
  QLabel* fThumbnail;
  QCheckBox* fColorRange;
  QToolButton* fPicker;
  QToolButton* fPaste;
  QToolButton* fRangeDropper;
  QToolButton* fMaskDropper;
  ZarvoHSliderEditWidget* fMask[kMaskControls] = {};
  ZarvoGradientRangeSlider* fLevels = nullptr;
  ZarvoGradientRangeSlider* fWindow = nullptr;
  QWidget* fAIQuickMaskRow = nullptr;
  QToolButton* fAIQuickMaskButton = nullptr;
  ZarvoBrushModeComboBox* fAIQuickMaskMode = nullptr;
};

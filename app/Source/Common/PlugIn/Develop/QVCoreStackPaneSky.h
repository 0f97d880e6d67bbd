// The sky persona's pane: the sky picture chosen from the sky collection (with a delayed preview of
// the highlighted one), its placement and look, the edge of its blend with the foreground (the
// bundle's mask), the sky mask's method, the foreground's lighting and the reflection.
#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>

#include "QVCoreStackPane.h"
#include "QVCoreTypes.h"

class QColorDialog;
class QVColor;
class QVCoreStackPaneSkyForm;

class QVCoreStackPaneSky : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: 22 entries over "QVCoreFilterSky".
  static const char* const kCtrlsR;
  // The pause before a highlighted sky is previewed.
  static constexpr int kHighlightMs = 1000;

  explicit QVCoreStackPaneSky(QWidget* parent = nullptr);
  ~QVCoreStackPaneSky() override;

  // The fade and shift edges' fields follow the opacity's.
  void setTabFocusList(const QList<QWidget*>& widgets) override;
  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasDeleteButton() const override { return false; }
  bool hasBlendingOptionsButton() const override { return false; }
  CFDictionaryRef createStyleFromPreset(QVNDPresetWrapper* style) override;

  // The fade edge as stored from the slider's value and back (single precision, halves to even).
  static int fadeEdgeOfSlider(int value);
  static int sliderOfFadeEdge(int fadeEdge);

  // Test tooling: the form, the progress answers of the last mask-method change.
  const QVCoreStackPaneSkyForm& form() const { return *mUi; }
  // Runs the pane's part of a change as the user's gesture would.
  void resetSkyPane(bool resetSky, bool resetForeground);
  void rotateAndFlipTexture(int operation);
  void onFadeEdgeSliderChanging(int value) { onMaskingOptionSliderChanging(false, value); }
  void onFadeEdgeSliderChanged(int value) { onMaskingOptionSliderChanged(false, value); }
  void onFadeEdgeLabelDoubleClicked() { onMaskingOptionLabelDoubleClicked(false); }
  void onFadeEdgeLabelHoldPressed() { onMaskingOptionLabelHoldPressed(false); }
  void onShiftEdgeSliderChanging(int value) { onMaskingOptionSliderChanging(true, value); }
  void onShiftEdgeSliderChanged(int value) { onMaskingOptionSliderChanged(true, value); }
  void onShiftEdgeLabelDoubleClicked() { onMaskingOptionLabelDoubleClicked(true); }
  void onShiftEdgeLabelHoldPressed() { onMaskingOptionLabelHoldPressed(true); }
  void setTexture(QVCoreStackBundle* bundle, const QString& category, const QString& sky, bool user);
  void updateLightingColorPicker();

 public slots:
  void textureAssetsChanged();
  void textureAssetsDlgClosed();
  void onResetClicked() override;
  void onImportButtonClicked();
  void onRotate90Clicked() {}
  void onFlipHorizontalClicked() { rotateAndFlipTexture(1); }
  void onFlipVerticalClicked() {}
  void onResetSkyClicked() { resetSkyPane(true, false); }
  void onResetForegroundClicked() { resetSkyPane(false, true); }
  void onColorPickerChanging(const QColor& color);
  void onColorPickerChanged(const QColor& color);
  void onColorPickerCanceled();
  void onColorDropperClickedSlot(bool checked);
  void oneShotToolSessionComplete();
  void colorDropperChanging(const QVColor& color);
  void colorDropperChanged(const QVColor& color);
  void onComboBoxHighlighted();

 protected:
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  void comboBoxDidHighlight(QVCoreStackPaneItemDesc* desc, const QString& text) override;
  using QVCoreStackPane::comboBoxDidHighlight;
  void comboBoxChanged(QComboBox* combo) override;
  using QVCoreStackPane::comboBoxChanged;
  void comboBoxDidHide() override;
  void insertMaskingAndBlendingOptionsWidget() override;
  // A style that chooses a sky and says no lighting colour lights the foreground with the sky's.
  int applyStyleSettings(QVCoreStackBundle* target, CFDictionaryRef settings) override;

 private:
  void registerAsset();
  void maskMethodChanged(QComboBox* combo);
  void refreshLightingRow();
  void refreshReflectionRow();
  // The sky combo filled with a category's skies, each entry's data the sky's name.
  void fillSkyCombo(const QString& category, bool user);
  QVCoreStackItem* skyItem() const;
  void onMaskingOptionSliderChanging(bool shift, int value);
  void onMaskingOptionSliderChanged(bool shift, int value);
  void onMaskingOptionLabelDoubleClicked(bool shift);
  void onMaskingOptionLabelHoldPressed(bool shift);
  // The edge's value written into the bundle's mask; false without one.
  bool writeEdge(bool shift, int value);
  void saveLightingColor();
  void writeLightingColor(const QColor& color);
  void openColorPicker();

  QString mSavedPreviewValue;  // null: nothing saved
  _QVVec3F mSavedLightingColor{1, 1, 1};
  bool mSavedLightingColorValid = false;
  QVCoreStackPaneSkyForm* mUi = nullptr;
  QTimer mHighlightTimer;
  QPointer<QComboBox> mHighlightedCombo;
  QString mHighlightedValue;
  QVCoreStackCmdBundleChange* mPendingCommand = nullptr;
  QVCoreStackCmdBundleChange* mEdgeCommand = nullptr;
  QList<QMetaObject::Connection> mDropperConnections;
  QPointer<QColorDialog> mColorDialog;
};

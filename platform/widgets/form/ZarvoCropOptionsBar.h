// The widget set's crop option bar: the preset list, the angle, the size fields, content-aware
// fill, straighten, the quarter turns, the guides, Cancel and Apply, as signals and silent setters.
#pragma once

#include <QStringList>
#include <QVariant>

#include "KTZCropOverlayType.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QToolButton;
class ZarvoButton;
class ZarvoWidthHeightWidget;

class ZarvoCropOptionsBar : public ZarvoToolOptionsBar {
  Q_OBJECT

 public:
  // The largest angle the angle field takes either way, degrees.
  static constexpr double kLargestAngle = 45.0;

  explicit ZarvoCropOptionsBar(QWidget* parent = nullptr);
  ~ZarvoCropOptionsBar() override;

  // The controls show only while the crop is edited (a hidden button's keys do not fire either);
  // the bar itself stays with its host.
  void setControlsVisible(bool visible);

  // The preset list: names with each entry's data, and the entry shown, set without a signal.
  void setPresetItemsAndBlockSignals(const QStringList& names, const QVariantList& data);
  void setCurrentPresetAndBlockSignals(int position);
  QVariant presetData(int position) const;
  QString presetText(int position) const;
  QString currentPresetText() const;
  int findPreset(const QString& name) const;

  // Each shows a value without emitting.
  void setAngleAndBlockSignals(double degrees);
  void setLevelAndBlockSignals(bool on);
  void setContentAwareAndBlockSignals(bool on);
  void setOverlayTypeAndBlockSignals(KTZCropOverlayType type);
  bool isLevelChecked() const;

  // The controls, for their places on the screen and their tests.
  QComboBox* presetBox() const { return fPresets; }
  QDoubleSpinBox* angleField() const { return fAngle; }
  ZarvoWidthHeightWidget* sizeFields() const { return fSize; }
  QCheckBox* contentAwareCheck() const { return fContentAware; }
  QToolButton* levelButton() const { return fLevel; }
  QToolButton* rotateCCWButton() const { return fRotateCCW; }
  QToolButton* rotateCWButton() const { return fRotateCW; }
  QComboBox* overlayBox() const { return fOverlay; }

 signals:
  void presetChangedSignal(int position);
  void widthChangedSignal(double value);
  void heightChangedSignal(double value);
  void flipWidthHeightClickedSignal();
  void dimensionUnitsChangedSignal(int position);
  void resolutionChangedSignal(int value);
  void resolutionUnitsChangedSignal(int position);
  void levelClickedSignal();
  void angleChangedSignal(double degrees);
  void rotateDocumentCWClickedSignal();
  void rotateDocumentCCWClickedSignal();
  void contentAwareStateChanged(int state);
  // The buttons, or Return / Enter and Escape while the controls show.
  void applyClickedSignal();
  void cancelClickedSignal();
  void overlayTypeChangedSignal(KTZCropOverlayType type);

 private:
  QWidget* fControls = nullptr;
  QComboBox* fPresets = nullptr;
  QDoubleSpinBox* fAngle = nullptr;
  ZarvoWidthHeightWidget* fSize = nullptr;
  QCheckBox* fContentAware = nullptr;
  QToolButton* fLevel = nullptr;
  QToolButton* fRotateCCW = nullptr;
  QToolButton* fRotateCW = nullptr;
  QComboBox* fOverlay = nullptr;
  ZarvoButton* fCancel = nullptr;
  ZarvoButton* fApply = nullptr;
};

// The widget set's crop option bar: the preset list, the angle, the size fields, the lock,
// content-aware fill, straighten, the quarter turns, the guides and their options, Reset, Cancel
// and Apply, as signals, silent setters and the switches of its controls.
#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include "KTZCropOverlayType.h"
#include "ZarvoToolOptionsBar.h"

class QCheckBox;
class QAction;
class QComboBox;
class QMenu;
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

  // The preset menu (its owner fills it; separators part its groups) and its entries by place,
  // separators left out: the one checked and named on the button set without a signal (none for
  // a place out of range), each one's data and text, the checked one's text, and the place of a
  // name (-1 for none).
  QMenu* presetMenu() const { return fPresetMenu; }
  void setCurrentPresetAndBlockSignals(int position);
  int presetCount() const;
  QVariant presetData(int position) const;
  QString presetText(int position) const;
  QString currentPresetText() const;
  int findPreset(const QString& name) const;

  // Each shows a value without emitting.
  void setAngleAndBlockSignals(double degrees);
  void setLevelAndBlockSignals(bool on);
  void setContentAwareAndBlockSignals(bool on);
  void setOverlayTypeAndBlockSignals(KTZCropOverlayType type);
  void setOverlayAutoHideAndBlockSignals(bool on);
  void setOverlayFlipVerticalAndBlockSignals(bool on);
  void setOverlayFlipHorizontalAndBlockSignals(bool on);
  void setCropLockAndBlockSignals(bool on);
  bool isLevelChecked() const;

  // Which controls show and which take input: the resolution and the unit list; the size fields;
  // Apply, Cancel and Reset; the unit list; the resolution; the swap button; the quarter turns;
  // content-aware fill.
  virtual void setResolutionVisible(bool visible);
  virtual void setDimensionUnitsVisible(bool visible);
  virtual void enableWidthHeight(bool enabled);
  virtual void enableApplyCancelReset(bool enabled);
  virtual void enableDimensionUnits(bool enabled);
  virtual void enableResolution(bool enabled);
  virtual void enableFlipWidthHeight(bool enabled);
  virtual void enableDocumentRotation(bool enabled);
  virtual void enableContentAwareFill(bool enabled);

  // The controls, for their places on the screen and their tests.
  QToolButton* presetButton() const { return fPresets; }
  QDoubleSpinBox* angleField() const { return fAngle; }
  ZarvoWidthHeightWidget* sizeFields() const { return fSize; }
  QCheckBox* contentAwareCheck() const { return fContentAware; }
  QToolButton* levelButton() const { return fLevel; }
  QToolButton* rotateCCWButton() const { return fRotateCCW; }
  QToolButton* rotateCWButton() const { return fRotateCW; }
  QComboBox* overlayBox() const { return fOverlay; }
  QToolButton* overlayOptionsButton() const { return fOverlayOptions; }
  QAction* overlayAutoHideAction() const { return fAutoHide; }
  QAction* overlayFlipHorizontalAction() const { return fFlipHorizontal; }
  QAction* overlayFlipVerticalAction() const { return fFlipVertical; }
  QToolButton* cropLockButton() const { return fCropLock; }
  ZarvoButton* resetButton() const { return fReset; }
  ZarvoButton* cancelButton() const { return fCancel; }
  ZarvoButton* applyButton() const { return fApply; }

 signals:
  // An entry of the preset menu chosen.
  void presetChangedSignal(QAction* action);
  void widthChangedSignal(double value);
  void heightChangedSignal(double value);
  void flipWidthHeightClickedSignal();
  void dimensionUnitsChangedSignal(int position);
  void resolutionChangedSignal(int value);
  void resolutionUnitsChangedSignal(int position);
  void levelClickedSignal();
  // The angle as it is being typed (each edit that reads as a number), then committed.
  void angleChangingSignal(double degrees);
  void angleChangedSignal(double degrees);
  void rotateDocumentCWClickedSignal();
  void rotateDocumentCCWClickedSignal();
  void contentAwareStateChanged(int state);
  // The buttons, or Return / Enter and Escape while the controls show.
  void applyClickedSignal();
  void cancelClickedSignal();
  void resetClickedSignal();
  // The lock button: the crop's ratio kept by its drags, or let go.
  void cropLockClickedSignal();
  void overlayTypeChangedSignal(KTZCropOverlayType type);
  // The guides shown only while the crop is dragged or turned; mirrored top to bottom, left to right.
  void overlayAutoHideChangedSignal(bool on);
  void overlayFlipVerticalChangedSignal(bool on);
  void overlayFlipHorizontalChangedSignal(bool on);

 private:
  QWidget* fControls = nullptr;
  QList<QAction*> presetEntries() const;

  QToolButton* fPresets = nullptr;
  QMenu* fPresetMenu = nullptr;
  QDoubleSpinBox* fAngle = nullptr;
  ZarvoWidthHeightWidget* fSize = nullptr;
  QCheckBox* fContentAware = nullptr;
  QToolButton* fLevel = nullptr;
  QToolButton* fRotateCCW = nullptr;
  QToolButton* fRotateCW = nullptr;
  QComboBox* fOverlay = nullptr;
  QToolButton* fOverlayOptions = nullptr;
  QAction* fAutoHide = nullptr;
  QAction* fFlipHorizontal = nullptr;
  QAction* fFlipVertical = nullptr;
  QToolButton* fCropLock = nullptr;
  ZarvoButton* fReset = nullptr;
  ZarvoButton* fCancel = nullptr;
  ZarvoButton* fApply = nullptr;
};

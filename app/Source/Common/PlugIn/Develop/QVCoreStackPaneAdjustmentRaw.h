// The local persona's "Adjustment" pane of a raw local adjustment layer: its exposure, tone,
// structure, haze, noise, temperature, tint, saturation and vibrance through the control table,
// painting with a colour (the swatch, the preview's eyedropper and the paint mode), and the rule
// that solid paint leaves the sliders nothing to do. The older kinds' panes say "Legacy Version".
#pragma once

#include <QColor>
#include <QList>
#include <QMetaObject>

#include "QVCoreStackPane.h"

class QVColor;
class QVCoreStackBundleAdjustment;
class QVCoreStackCmdBundleChange;
class ZarvoLabel;
namespace Ui {
class QVCoreStackPaneAdjustmentRaw;
}

class QVCoreStackPaneAdjustmentRaw : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table of the raw kind's filter ("QVCoreFilterAdjustmentRaw").
  static const char* const kCtrlsR;
  // The paint modes by combo index.
  enum PaintMode { kSolidPaint = 0, kReplaceColor = 1, kClassic = 2 };

  explicit QVCoreStackPaneAdjustmentRaw(QWidget* parent = nullptr);
  ~QVCoreStackPaneAdjustmentRaw() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reinitialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  bool hasBlendingOptionsButton() const override { return true; }
  bool hasDeleteButton() const override { return true; }

  // The exposure slider's stops: the filter's minimum to its maximum in steps of 0.05. 0.
  int setupExposureDefaults();
  // Shows a colour in the swatch, its signals blocked.
  void updatePaintColor(const QColor& color);
  // Paint controls on only while painting; the fourteen sliders off while painting solid.
  void enableControls();
  // The "Legacy Version" row, once initialised (null for the newer kind).
  ZarvoLabel* legacyLabel() const { return mLegacyLabel; }

 public slots:
  void onPaintModeComboBoxChanged(int index);
  void onPaintColorDropperClicked(bool checked);
  void onPaintColorDropperChanging(const QVColor& color);
  void onPaintColorDropperChanged(const QVColor& color);
  void onPaintColorDropperClear();

 protected:
  // The shared initialisation of both kinds: the table given, the note shown or not.
  int initializeWith(_QVCoreStackPaneParams& params, const char* table, bool legacyNote);
  void onPaintColorChanging(const QColor& color);
  void onPaintColorChanged(const QColor& color);
  // The colour dialog cancelled after live changes: the colour from before them, no step.
  void onPaintColorCancelled();
  void onPaintColorCheckBoxChanged(int state);
  QVCoreStackBundleAdjustment* adjustmentBundle() const { return mAdjustment; }

 private:
  // The pending colour step, made from the bundle as it is when there is none.
  void ensurePendingColor();
  // A screen colour of the stored one (invalid when a channel is past 255).
  static QColor screenColor(const QVColor& color);

  Ui::QVCoreStackPaneAdjustmentRaw* mUi = nullptr;
  QVCoreStackBundleAdjustment* mAdjustment = nullptr;
  QVCoreStackCmdBundleChange* mPendingColor = nullptr;
  QList<QMetaObject::Connection> mConnections;
  QList<QMetaObject::Connection> mDropperConnections;
  ZarvoLabel* mLegacyLabel = nullptr;
};

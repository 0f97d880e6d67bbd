// The effects column's "Sunrays" pane: a sun flare of the extras chosen by category and name,
// screened over the photo at an amount and scale, toned, turned, mirrored, fitted to the canvas
// and placed by a click on it, with a sunshine about it that may fade away from it; the program's
// sun flare styles.
#pragma once

#include "QVCoreStackPaneAssetOverlay.h"

namespace Ui {
class QVCoreStackPaneSunFlare;
}

class QVCoreStackCmdBundleChange;

class QVCoreStackPaneSunFlare : public QVCoreStackPaneAssetOverlay {
  Q_OBJECT

 public:
  // The control table: amount, tone, scale, fit to canvas, the sunshine's rows and the style row;
  // the asset combos and transform buttons are the overlay base's, the centre button the pane's
  // own.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSunFlare(QWidget* parent = nullptr);
  ~QVCoreStackPaneSunFlare() override;

  int initialize(_QVCoreStackPaneParams& params) override;

 public slots:
  // The centre button: checked, a one-shot session of the centring tool whose drag places the
  // flare's centre as one undo step; unchecked, the session ended.
  void onCenteringButtonClicked(bool checked);
  void onCenteringPointChanging(float x, float y);
  void onCenteringPointChanged(float x, float y);
  void onClearOneShotToolSession();

 private:
  Ui::QVCoreStackPaneSunFlare* mUi = nullptr;
  QVCoreStackCmdBundleChange* mCenterCommand = nullptr;
};

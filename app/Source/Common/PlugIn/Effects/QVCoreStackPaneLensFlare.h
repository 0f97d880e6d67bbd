// The effects column's "Lens Flare" pane: the program's flare styles, the flare's style, amount,
// rays or size and rings, its light source and camera centre placed by a click on the photo, its
// tint from the curves presets, and the vibrance, shadow fade and highlight bloom of the photo.
#pragma once

#include "QVCoreStackPaneCurvesLook.h"

namespace Ui {
class QVCoreStackPaneLensFlare;
}

class QAbstractButton;
class QVCoreStackCmdBundleChange;

class QVCoreStackPaneLensFlare : public QVCoreStackPaneCurvesLook {
  Q_OBJECT

 public:
  // The control table: type, amount, rays, size, rings, the tint's amount, vibrance, fade,
  // blooming and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneLensFlare(QWidget* parent = nullptr);
  ~QVCoreStackPaneLensFlare() override;

  int initialize(_QVCoreStackPaneParams& params) override { return initializeWith(params, kCtrlsR); }
  int reload() override;
  void itemDescChanged(QVCoreStackPaneItemDesc* desc) override;
  ZarvoComboBox* curvesComboBox() const override;

 public slots:
  // The two centre buttons: checked, a one-shot session of the centring tool whose drag places
  // the light source (or the camera centre) as one undo step; unchecked, the session ended.
  void onLightSrcCenteringButtonClicked(bool checked);
  void onCameraCenteringButtonClicked(bool checked);
  void onLightSrcCenteringPointChanging(float x, float y);
  void onLightSrcCenteringPointChanged(float x, float y);
  void onCameraCenteringPointChanging(float x, float y);
  void onCameraCenteringPointChanged(float x, float y);
  void onClearOneShotToolSession();

 private:
  // Shows the rays for a sun spot, the size, camera button and rings for a lens flare.
  void updatePane();
  // A centring session of `button` whose drag reaches `changing` and whose release `changed`.
  void startSession(QAbstractButton* button, bool checked, void (QVCoreStackPaneLensFlare::*changing)(float, float),
                    void (QVCoreStackPaneLensFlare::*changed)(float, float));
  // A point of a drag written to the flare's key `key`, held to its reach.
  void movePoint(const char* key, float x, float y);

  Ui::QVCoreStackPaneLensFlare* mUi = nullptr;
  QVCoreStackCmdBundleChange* mCenterCommand = nullptr;
  // The button of the session that runs (none at rest).
  QAbstractButton* mSessionButton = nullptr;
};

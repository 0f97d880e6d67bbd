// The effects column's "Vignette" pane: the brightness, size, feather, roundness, highlights, blend
// type and fit to canvas of a fall-off towards the corners of the frame about a centre placed by a
// click on the photo (a one-shot session of the centring tool), drawn after the photo's own settings.
#pragma once

#include "QVCoreStackPane.h"

class QVCoreStackCmdBundleChange;
class QVCoreStackItem;

namespace Ui {
class QVCoreStackPaneVignette;
}

class QVCoreStackPaneVignette : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the style row and the keys of the bundle's vignette filter.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneVignette(QWidget* parent = nullptr);
  ~QVCoreStackPaneVignette() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The framework's reload; then Highlights is enabled only for a darkening "Priority" vignette, and
  // Fit to Canvas shows the stored fit (later while the bundle fits by itself).
  int reload() override;
  bool hasBlendingOptionsButton() const override { return false; }

 public slots:
  // The centre button: checked begins the centring session, unchecked ends it.
  void onCenteringButtonClicked(bool checked);
  // The tool's point, as shares of the photo's sides: each one moves the centre at once; the
  // release makes the drag one step.
  void onCenteringPointChanging(float x, float y);
  void onCenteringPointChanged(float x, float y);
  void onClearOneShotToolSession();
  // Highlights' availability as Brightness (its slider's position) or the type (its list's item) moves.
  void onBrightnessChanged(int position);
  void onBlendModeChanged(int index);

 protected:
  // Fit to Canvas set by hand ends the bundle's automatic fit.
  void checkBoxAboutToChange(QVCoreStackPaneItemDesc* desc, bool checked) override;

 private:
  QVCoreStackItem* vignetteItem() const;  // the bundle's vignette filter, or none

  Ui::QVCoreStackPaneVignette* mUi = nullptr;
  QVCoreStackCmdBundleChange* mCenterCommand = nullptr;  // owned from a drag's first point to its release
};

// The effects column's "Blur" pane: one of five blurs (Gaussian, motion, radial, surface, box)
// chosen by its type list, the sliders of that kind alone, and the radial blur's centre placed
// by a click on the photo (a one-shot session of the centring tool), with its styles.
#pragma once

#include "QVCoreStackPane.h"

class QShowEvent;
class QVCoreStackCmdBundleChange;

namespace Ui {
class QVCoreStackPaneBlur;
}

class QVCoreStackPaneBlur : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The type list's entries, each the kind whose filter it switches on.
  enum BlurTypeIndex { kGaussian = 0, kMotion = 1, kRadial = 2, kSurface = 3, kBox = 4 };

  // The control table: the keys of the five filters and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneBlur(QWidget* parent = nullptr);
  ~QVCoreStackPaneBlur() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The framework's reload, then (while shown) a queued show event that brings the type list and
  // the groups up to date with the bundle.
  int reload() override;

 public slots:
  // A type chosen in the list: its filter alone switched on, one step.
  void onTypeComboBoxCurrentIndexChanged(int index);
  // The centre button: checked begins the centring session, unchecked ends it.
  void onCenteringButtonClicked(bool checked);
  // The tool's point, as shares of the photo's sides: each one moves the centre at once; the
  // release makes the drag one step.
  void onCenteringPointChanging(float x, float y);
  void onCenteringPointChanged(float x, float y);
  void onClearOneShotToolSession();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void updatePane();
  BlurTypeIndex getBlurTypeIndex(QVCoreStackBundle* bundle) const;
  void updateTypeComboBox(BlurTypeIndex index);
  void showHideControls(BlurTypeIndex index);

  Ui::QVCoreStackPaneBlur* mUi = nullptr;
  QVCoreStackCmdBundleChange* mCenterCommand = nullptr;  // owned from a drag's first point to its release
};

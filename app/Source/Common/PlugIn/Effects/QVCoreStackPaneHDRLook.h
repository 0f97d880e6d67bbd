// The effects column's "HDR Look" pane: the tonal scale compressed and the detail raised,
// clarity, highlights, shadows, vibrance, a glow and grunge, with its styles; for the HDR merge's
// own bundle a reduced form without vibrance, highlights and shadows, delete or blending options.
#pragma once

#include "QVCoreStackPane.h"

namespace Ui {
class QVCoreStackPaneHDRLook;
}

class QVCoreStackPaneHDRLook : public QVCoreStackPane {
  Q_OBJECT

 public:
  // The control table: the keys of the bundle's HDR look filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneHDRLook(QWidget* parent = nullptr);
  ~QVCoreStackPaneHDRLook() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // Both follow the bound bundle: none for the HDR merge's own.
  bool hasBlendingOptionsButton() const override;
  bool hasDeleteButton() const override;
  bool reduced() const { return mReduced; }

 private:
  Ui::QVCoreStackPaneHDRLook* mUi = nullptr;
  bool mReduced = false;  // the reduced form, once made for the HDR merge's bundle
};

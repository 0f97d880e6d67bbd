// The local persona's "Adjustment" pane of the older local adjustment layer: the raw adjustment
// pane's form, paint colour and enabling rule over the tone enhancer (exposure, contrast,
// highlights, shadows, structure, noise) and the colour enhancer (temperature, tint, saturation,
// vibrance, painting with "Solid Paint" or "Replace Color"), with the "Legacy Version" note.
#pragma once

#include "QVCoreStackPaneAdjustmentRaw.h"

class QVCoreStackPaneAdjustment : public QVCoreStackPaneAdjustmentRaw {
  Q_OBJECT

 public:
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneAdjustment(QWidget* parent = nullptr);
  ~QVCoreStackPaneAdjustment() override;

  int initialize(_QVCoreStackPaneParams& params) override;
};

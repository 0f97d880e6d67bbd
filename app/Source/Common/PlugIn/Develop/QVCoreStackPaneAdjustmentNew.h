// The local persona's current "Adjustment" pane: the raw adjustment pane over the newer bundle kind
// and its filter ("QVCoreFilterAdjustmentNew"), without the "Legacy Version" note, its four style
// buttons finding the newer styles by their own names.
#pragma once

#include <QString>

#include "QVCoreStackPaneAdjustmentRaw.h"

class QVCoreStackPaneAdjustmentNew : public QVCoreStackPaneAdjustmentRaw {
  Q_OBJECT

 public:
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneAdjustmentNew(QWidget* parent = nullptr);
  ~QVCoreStackPaneAdjustmentNew() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // A style button's name finds the preset of its mapped name ("Lighten" -> "Exposure +" ...),
  // case aside; any other name finds nothing.
  bool styleNameCompare(const QString& presetName, const QString& sought, bool x, bool y) const override;
};

// The effects column's "Split Tone" pane: the highlights' and the shadows' colours (a well and a
// hue slider each, swapped by one button), their amounts, balance and blend mode, with its styles.
#pragma once

#include "QVCoreStackPaneColorWells.h"

namespace Ui {
class QVCoreStackPaneSplitTone;
}

class QVCoreStackPaneSplitTone : public QVCoreStackPaneColorWells {
  Q_OBJECT

 public:
  // The control table: the amounts, balance and mode of the split tone filter and the style row.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneSplitTone(QWidget* parent = nullptr);
  ~QVCoreStackPaneSplitTone() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  // The wells, the hue sliders and each amount's track (from its grey to its colour) shown anew.
  int reload() override;
  // A list of more than two widgets gets the highlight hue's number field first and the shadow
  // hue's fourth; a shorter one is passed on as it is.
  void setTabFocusList(const QList<QWidget*>& widgets) override;

 private:
  Ui::QVCoreStackPaneSplitTone* mUi = nullptr;
};

// The effects column's "Replace Color" pane: a target colour picked in its well or on the photo
// with the dropper, the range of colours near it and the amount, and the colour they change to,
// picked in its well or set by its hue, saturation and brightness.
#pragma once

#include "QVCoreStackPaneColorWells.h"

namespace Ui {
class QVCoreStackPaneReplaceColor;
}

class QVCoreStackPaneReplaceColor : public QVCoreStackPaneColorWells {
  Q_OBJECT

 public:
  // The control table: the range and amount sliders; the wells and the colour sliders are bound
  // by hand.
  static const char* const kCtrlsR;

  explicit QVCoreStackPaneReplaceColor(QWidget* parent = nullptr);
  ~QVCoreStackPaneReplaceColor() override;

  int initialize(_QVCoreStackPaneParams& params) override;
  int reload() override;
  // The destination colour the hue, saturation and brightness sliders show.
  QColor createDestColor() const;

 protected:
  // The dropper's colour becomes the target, and the changed colour keeps its hue and takes the
  // picked colour's saturation and brightness: one step.
  void dropperPicked(int which, const QColor& color) override;

 private:
  // The destination colour shown in the three sliders, no signal.
  void showDestColor(const QColor& color);

  Ui::QVCoreStackPaneReplaceColor* mUi = nullptr;
};

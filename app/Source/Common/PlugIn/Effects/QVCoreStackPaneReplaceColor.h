// The effects column's "Replace Color" pane: a target colour picked in its well or on the photo
// with the dropper, the range of colours near it and the amount, and the colour they change to,
// picked in its well or set by its hue, saturation and brightness.
#pragma once

#include <QList>
#include <QMetaObject>

#include "QVCoreStackPaneColorWells.h"

class QVColor;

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

 private:
  // The dropper: a one-shot eyedropper session; the well follows the colour under the pointer and
  // the colour where it is released is the target colour, one step.
  void onDropperClicked(bool checked);
  void onDropperColorChanging(const QVColor& color);
  void onDropperColorChanged(const QVColor& color);
  void onDropperCleared();
  // The destination colour shown in the three sliders, no signal.
  void showDestColor(const QColor& color);

  Ui::QVCoreStackPaneReplaceColor* mUi = nullptr;
  QList<QMetaObject::Connection> mDropperConnections;
};

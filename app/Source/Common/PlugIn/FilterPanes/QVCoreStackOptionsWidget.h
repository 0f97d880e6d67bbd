// The masking and blending options of a filter pane: the control table that binds its blending
// controls to the bundle's "blending_options" item (the widget itself grows with the layers).
#pragma once

#include <QWidget>

class QVCoreStackOptionsWidget : public QWidget {
  Q_OBJECT

 public:
  // The blending controls' table: seven entries on the item "blending_options".
  static const char* const kCtrlsR;

  explicit QVCoreStackOptionsWidget(QWidget* parent = nullptr);
  ~QVCoreStackOptionsWidget() override;
};

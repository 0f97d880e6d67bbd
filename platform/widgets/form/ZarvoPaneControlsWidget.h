// The widget set's controls panel: the widget of a module's settings that a panes container
// holds like a pane (the edit module's adjustments, the resize module's options).
#pragma once

#include <QWidget>

class ZarvoPaneControlsWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPaneControlsWidget(QWidget* parent = nullptr);
  ~ZarvoPaneControlsWidget() override;
};

// The widget set's pane: one titled section of a panes container (a browse pane, the navigator,
// a module's control pane), which modules add, show and hide through the host.
#pragma once

#include <QWidget>

class ZarvoPaneBase : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPaneBase(QWidget* parent = nullptr);
  ~ZarvoPaneBase() override;
};

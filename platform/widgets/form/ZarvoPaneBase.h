// The widget set's pane: one titled section of a panes container (a browse pane, the navigator,
// a module's control pane), which modules add, show and hide through the host.
#pragma once

#include <QWidget>

class ZarvoPaneBase : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPaneBase(QWidget* parent = nullptr);
  ~ZarvoPaneBase() override;

  // The id its container finds it by (its controls widget's id for a frame; 0: none).
  int paneID() const { return fPaneID; }
  void setPaneID(int id) { fPaneID = id; }

 signals:
  // The user dragged the pane from one position of its container to another.
  void paneMoved(int from, int to);

 private:
  int fPaneID = 0;
};

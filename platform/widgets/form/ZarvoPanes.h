// The widget set's panes container: a column of panes (browse panes, the navigator, the
// module's control panes) that modules add, remove, show and hide.
#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;

class ZarvoPanes : public QWidget {
  Q_OBJECT

 public:
  explicit ZarvoPanes(QWidget* parent = nullptr);
  ~ZarvoPanes() override;

  // Appends a pane at the bottom (the container becomes its parent); a pane already held stays.
  void addPane(QWidget* pane);
  // Inserts a pane at a position among the held ones (-1 or past the end: at the bottom),
  // shown or hidden; a pane already held stays where it is.
  void insertPane(QWidget* pane, int position, bool shown);
  // Takes a pane out (hidden, without parent); nothing for a pane not held.
  void removePane(QWidget* pane);
  void setPaneVisible(QWidget* pane, bool visible);
  QList<QWidget*> panes() const { return fPanes; }
  // A module's controls panel is held like a pane.
  void addControlsWidget(QWidget* panel) { addPane(panel); }
  void removeControlsWidget(QWidget* panel) { removePane(panel); }

  // Only one pane open at a time.
  bool soloEnabled() const { return fSolo; }
  void setSoloEnabled(bool on) { fSolo = on; }
  void setSoloPaneEnabled(bool on) { setSoloEnabled(on); }

  // Whether the panes take their width from the scroll area around them.
  bool fTrackScrollAreaWidth = false;

 private:
  QVBoxLayout* fLayout = nullptr;
  QList<QWidget*> fPanes;
  bool fSolo = false;
};

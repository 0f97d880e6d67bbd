// The widget set's panes container: a column of panes (browse panes, the navigator, the
// module's control panes) that modules add, remove, show and hide.
#pragma once

#include <QList>
#include <QWidget>

class QVBoxLayout;
class ZarvoPaneBase;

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

  // The held pane whose id is the one given, null when none.
  ZarvoPaneBase* paneWithID(int id) const;
  // Scrolls the scroll area around the container (when there is one) to the pane.
  void ensurePaneVisible(QWidget* pane);
  // Whether the user may drag panes to other positions.
  void setPanesMoveable(bool moveable) { fMoveable = moveable; }
  bool panesMoveable() const { return fMoveable; }
  // Moves a held pane to a position (past the end: the bottom), shown or hidden.
  void movePane(QWidget* pane, int position, bool shown);
  // The selected pane (one at most), null when none; selecting announces paneSelected.
  ZarvoPaneBase* selectedPane() const { return fSelected; }
  void selectPane(ZarvoPaneBase* pane);
  void clearSelection() { selectPane(nullptr); }

  // Only one pane open at a time.
  bool soloEnabled() const { return fSolo; }
  void setSoloEnabled(bool on) { fSolo = on; }
  void setSoloPaneEnabled(bool on) { setSoloEnabled(on); }

  // Whether the panes take their width from the scroll area around them.
  bool fTrackScrollAreaWidth = false;


 signals:
  void paneSelected(ZarvoPaneBase* pane);

 private:
  QVBoxLayout* fLayout = nullptr;
  bool fMoveable = true;
  ZarvoPaneBase* fSelected = nullptr;
  QList<QWidget*> fPanes;
  bool fSolo = false;
};

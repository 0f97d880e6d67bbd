// The common core of the browse panes' stand-ins until each pane is built: it records, under its
// pane's name, that the pane was initialised and shut down, and keeps its expanded state; it has
// no widget, so the controller places nothing in the window for it.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>

class BRController;
class ZarvoPaneControlsWidget;

class BRPaneStandIn : public QObject {
  Q_OBJECT

 public:
  explicit BRPaneStandIn(const QString& name, QObject* parent = nullptr);

  // Journalled as started under the pane's name; answers the result a test forced for
  // "<name>::initialize".
  int initialize(BRController* controller);
  // No pane widget exists yet.
  ZarvoPaneControlsWidget* widget() const { return nullptr; }
  void setExpanded(bool expanded) { fExpanded = expanded; }
  bool isExpanded() const { return fExpanded; }
  void activatePane() { fActive = true; }
  void deactivatePane() { fActive = false; }
  bool isPaneActive() const { return fActive; }
  // Journalled as stopped.
  void shutdown();
  // The saved state handed back unchanged (a pane with no contents adds nothing to it).
  void saveState(QJsonObject& state) const { state = fState; }
  void restoreState(const QJsonObject& state) { fState = state; }
  BRController* controller() const { return fController; }
  const QString& paneName() const { return fName; }

 private:
  QString fName;
  BRController* fController = nullptr;
  QJsonObject fState;
  bool fExpanded = false;
  bool fActive = false;
};

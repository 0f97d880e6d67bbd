// A menu of the module framework that takes no keys: its key handler swallows every key, so
// neither the menu nor its parent acts on them.
#pragma once

#include <QMenu>

class QKeyEvent;

class HMPluginMenu : public QMenu {
  Q_OBJECT

 public:
  HMPluginMenu(const QString& title, QWidget* parent);

  // Does nothing.
  void leaveEvent(QKeyEvent* event);

 protected:
  // The widget's own leave handler stays in use beside the one above.
  using QMenu::leaveEvent;
  // Ignores the key: nothing happens, and the menu's own handling never sees it.
  void keyPressEvent(QKeyEvent* event) override;
};

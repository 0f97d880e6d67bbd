// One row of the browse context menu as data: its id, text, whether it is there and enabled, and
// what choosing it does (an action, a separator, or a sub-menu that fills itself).
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QMenu;

struct BRContextMenuEntry {
  enum Kind { kAction, kSeparator, kSubMenu };
  Kind kind = kAction;
  // The action id of the menu's table; -1 for rows without one (separators, the album menu).
  int id = -1;
  QString text;
  bool shown = true;
  bool enabled = true;
  bool checkable = false;
  bool checked = false;
  // The row never moves into the application menu.
  bool noRole = false;
  QKeySequence shortcut;
  std::function<void()> action;
  // A sub-menu's entries, added to the menu given.
  std::function<void(QMenu*)> fill;
};

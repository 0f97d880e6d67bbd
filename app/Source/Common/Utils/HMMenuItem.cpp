// A menu item with its handler.
#include "HMMenuItem.h"

#include <QAction>
#include <QMenu>

// Appends the item and ties its handler to the context object, so destroying the context also ends
// the connection and the handler is no longer called.
QAction* HMMenuItem::add(QMenu* menu, QObject* context, const QString& text, const QKeySequence& shortcut,
                         std::function<void()> handler) {
  QAction* item = menu->addAction(text);
  item->setShortcut(shortcut);
  if (handler)
    QObject::connect(item, &QAction::triggered, context, [handler] { handler(); });
  else
    item->setEnabled(false);
  return item;
}

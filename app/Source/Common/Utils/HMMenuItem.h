// One item of a module's menus: its text, its key and what it runs; an item with nothing to run is
// shown disabled.
#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;

namespace HMMenuItem {
// The item appended to the menu; the handler runs in the context's lifetime.
QAction* add(QMenu* menu, QObject* context, const QString& text, const QKeySequence& shortcut,
             std::function<void()> handler);
}  // namespace HMMenuItem

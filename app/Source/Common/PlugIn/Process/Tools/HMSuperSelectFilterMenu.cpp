// Super select's filter menu: a click on an entry with a submenu chooses the entry.
#include "HMSuperSelectFilterMenu.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

HMSuperSelectFilterMenu::HMSuperSelectFilterMenu(QWidget* parent) : QMenu(parent) { installEventFilter(this); }

HMSuperSelectFilterMenu::~HMSuperSelectFilterMenu() { removeEventFilter(this); }

bool HMSuperSelectFilterMenu::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return QMenu::eventFilter(watched, event);
  auto* menu = qobject_cast<HMSuperSelectFilterMenu*>(watched);
  QAction* active = menu ? menu->activeAction() : nullptr;
  // Only an entry with a submenu needs this: a plain entry triggers on release as usual.
  const auto* press = static_cast<QMouseEvent*>(event);
  if (!active || !active->isEnabled() || !active->menu() || menu->actionAt(press->position().toPoint()) != active)
    return QMenu::eventFilter(watched, event);
  emit active->triggered(false);
  QPointer<QMenu> styles = active->menu();
  const auto close = [guard = QPointer<QMenu>(menu), styles] {
    if (styles) styles->hide();
    if (guard) guard->hide();
  };
  if (menu->fDeferredHiding)
    QTimer::singleShot(0, menu, close);
  else
    close();
  event->accept();
  return true;
}

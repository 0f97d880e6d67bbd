// The key-swallowing module menu.
#include "HMPluginMenu.h"

#include <QKeyEvent>

HMPluginMenu::HMPluginMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {}

void HMPluginMenu::leaveEvent(QKeyEvent* event) { (void)event; }

void HMPluginMenu::keyPressEvent(QKeyEvent* event) {
  // Accepted here so that the key goes no further.
  event->accept();
}

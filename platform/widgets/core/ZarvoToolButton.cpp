// The tool button's shortcut hand-off and its double click.
#include "ZarvoToolButton.h"

#include <QMouseEvent>
#include <QShortcutEvent>

// Turns shortcut events into signals while the flag is on, and adds a signal to left double
// clicks.
ZarvoToolButton::ZarvoToolButton(QWidget* parent) : QToolButton(parent) {}

bool ZarvoToolButton::event(QEvent* event) {
  if (fShortcutActivatedEnabled && event->type() == QEvent::Shortcut) {
    const bool ambiguous = static_cast<QShortcutEvent*>(event)->isAmbiguous();
    if (ambiguous)
      emit shortuctActivatedAmbiguously(this);
    else
      emit shortcutActivated(this);
    // Returning true without calling the base class keeps QToolButton from also clicking the
    // button for this shortcut.
    return true;
  }
  return QToolButton::event(event);
}

void ZarvoToolButton::mouseDoubleClickEvent(QMouseEvent* event) {
  QToolButton::mouseDoubleClickEvent(event);
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

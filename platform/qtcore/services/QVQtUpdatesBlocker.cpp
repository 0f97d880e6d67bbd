// The updates blocker.
#include "QVQtUpdatesBlocker.h"

#include <QVariant>

// Remembers whether updates were on and writes the property only then, so a blocker nested in
// another leaves switching back to the outer one.
QVQtUpdatesBlocker::QVQtUpdatesBlocker(QObject* widget) : fWidget(widget) {
  if (!widget) return;
  const QVariant enabled = widget->property("updatesEnabled");
  if (!enabled.isValid()) return;
  fRestore = enabled.toBool();
  if (fRestore) widget->setProperty("updatesEnabled", false);
}

QVQtUpdatesBlocker::~QVQtUpdatesBlocker() {
  if (fRestore && fWidget) fWidget->setProperty("updatesEnabled", true);
}

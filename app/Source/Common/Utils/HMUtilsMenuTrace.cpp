// The start-up trace's lines of a shown menu's entries, for the program tests that click them.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "HMUtils.h"

// Writes a trace line for the entries of a menu, with text, global position, size and state, if
// the start-up trace is on. The work is put off to the event loop, and a menu destroyed or hidden
// by then gives no lines.
void HMUtils::traceMenuEntries(QMenu* shown, const QString& prefix, QAction* only) {
  if (!shown || !startupTraceEnabled()) return;
  QPointer<QMenu> menu(shown);
  QTimer::singleShot(0, shown, [menu, prefix, only] {
    if (!menu || !menu->isVisible()) return;
    for (QAction* entry : menu->actions()) {
      // A null filter lets all entries but separators through; the filter is compared by address
      // and not dereferenced.
      if (entry->isSeparator() || (only && entry != only)) continue;
      const QRect r = menu->actionGeometry(entry);
      const QPoint at = menu->mapToGlobal(r.topLeft());
      extraLoggingForStartupCrash(QStringLiteral("%1 %2|%3 %4 %5 %6 %7")
                                      .arg(prefix, entry->text())
                                      .arg(at.x())
                                      .arg(at.y())
                                      .arg(r.width())
                                      .arg(r.height())
                                      .arg(entry->isEnabled() ? "enabled" : "disabled"));
    }
  });
}
